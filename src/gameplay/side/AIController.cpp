/*
 * Plays the enemy side: spreads a given power over its units and shoots one volley each time it is
 * enabled. OnEnable starts Shooting, which pauses, picks a point near the player's castle, raises
 * the shown power and passes the barrage to OnShootEvent. The level then runs the volley and
 * switches sides.
 */
#include "gameplay/side/AIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "gameplay/battle/ProjectilePath.h"
#include "gameplay/battle/UnitStats.h"

namespace Bowsiege {

using namespace engine;

namespace {

// Ties go to the even neighbour, so that a squad's stats do not all round the same way.
float RoundHalfToEven(float value) {
    // 2.5 becomes 2 and 3.5 becomes 4.
    float lower = std::floor(value);
    float rest = value - lower;
    if (rest > 0.5f)
        return lower + 1;
    if (rest < 0.5f)
        return lower;
    return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

}  // namespace

void AIController::SetPower(float power) {
    float total = 0;
    // Each unit's share is raised by a tenth. A power of 300 over 10 units gives about 33 each: 22
    // health and the remaining 11 as damage.
    float p = power / float(units.size()) * 1.1f;
    for (const Ref<Unit>& unit : units) {
        if (!unit)
            continue;
        if (UnitStats* stats = unit->Owner().GetComponent<UnitStats>()) {
            stats->SetOverriden(true);
            float health = RoundHalfToEven(p / 3 * 2);
            stats->SetHealth(health);
            stats->SetDamage(RoundHalfToEven(p - health));
        }
        unit->Setup();
        total += unit->Health();
    }
    SetTotalHealth(total);
}

void AIController::OnEnable() {
    SideController::OnEnable();
    StartRoutine(Shooting());
    barrage_ = std::make_shared<Barrage>(units, ProjectilePath(CastlePosition(), Vector3(0), angle),
                                         maxDelay, targetsLayers, groundLayers, Team());
    barrage_->Aiming();
}

Vector3 AIController::PlayerCastlePosition() const {
    const SideController* player = playerSide.Get();
    const Bowsiege::Castle* castle = player ? player->Castle() : nullptr;
    return castle ? castle->GetTransform().Position() : Vector3(0);
}

// The error grows with distance up to the full spread. With spread 4 at half of DISTANCE_SCALE, e
// is 2: the first shot goes exactly 2 to one side, later ones anywhere within 2.
Vector3 AIController::AimPoint() const {
    Vector3 target = PlayerCastlePosition();
    float distance = glm::distance(target, CastlePosition());
    float e = spread * math::Clamp01(distance / DISTANCE_SCALE);
    float offset = 0;
    if (shotsCount_ <= 0)
        offset = (Random::Range(-1.0f, 1.0f) >= 0 ? 1.0f : -1.0f) * e;
    else
        offset = Random::Range(-e, e);
    return target + Vector3(offset, 0, 0);
}

Routine AIController::Shooting() {
    co_await WaitSeconds(PRE_AIM_WAIT);
    float timer = 0;
    ProjectilePath path(CastlePosition(), AimPoint(), angle);
    float shownPower = 0;
    // Shown power climbs by 1 over AIM_TIME_CAP seconds, so a path needing 0.5 takes about half
    // the cap. The timer ends the aiming for faster paths.
    while (shownPower < path.Speed() / MAX_SHOWN_SPEED && timer < AIM_TIME_CAP) {
        for (const Ref<Unit>& unit : units)
            if (unit)
                unit->SetAim(path.Angle(), shownPower);
        timer += Time::DeltaTime();
        co_await EndOfFrame();
        shownPower += Time::DeltaTime() / AIM_TIME_CAP;
    }
    if (barrage_)
        barrage_->EndAiming();
    // Replaces the aiming barrage with one on the chosen path.
    barrage_ = std::make_shared<Barrage>(units, path, maxDelay, targetsLayers, groundLayers, Team());
    OnShootEvent(barrage_);
    ++shotsCount_;
}

}  // namespace Bowsiege

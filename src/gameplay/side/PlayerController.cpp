/*
 * Turns a drag into an angle and a power, and those into a volley. OnBeginDrag records the start
 * point, OnDrag recomputes power_ and angle_ and refreshes the preview, and OnEndDrag builds a
 * barrage from the same two values and hands it to OnShootEvent. The handler that ArrowChange
 * leaves in ChangeArrow belongs to the display barrage it was made with. Setup has to run once the
 * units are in place, since paths start above the middle point it computes.
 */
#include "gameplay/side/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Bounds.h"
#include "framework/PlayerInfo.h"
#include "gameplay/battle/UnitStats.h"

namespace Bowsiege {

using namespace engine;

namespace {

void Show(const Ref<Trajectory>& trajectory, bool shown) {
    if (Trajectory* t = trajectory.Get())
        t->Owner().SetActive(shown);
}

}  // namespace

void PlayerController::Awake() {
    Show(trajectory, false);
    Show(correctTrajectory, false);
    maxPowerDistance_ = float(Screen::Width() / 2);
}

void PlayerController::Setup() {
    SetupObjectsForTurn(false);
    int gearLevel = Vantrel::PlayerInfo::Instance().GearLevel();
    for (const Ref<Unit>& unit : units)
        if (unit)
            if (UnitStats* stats = unit->Owner().GetComponent<UnitStats>())
                stats->SetLevel(gearLevel);
    bool first = true;
    Bounds box;
    for (const Ref<Unit>& unit : units) {
        if (!unit)
            continue;
        Vector3 position = unit->GetTransform().Position();
        // The box starts at the first unit rather than at the origin, which would pull the centre
        // towards it: units at x = 2 and x = 6 give 4.
        if (first)
            box = Bounds(position, Vector3(0));
        box.Encapsulate(position);
        first = false;
    }
    if (!first)
        unitsMiddlePoint_ = box.center;
}

void PlayerController::OnEnable() {
    SideController::OnEnable();
    Show(ghostTrajectory, true);
    blockShooting_ = false;
    ArrowChange();
}

void PlayerController::OnDisable() {
    SideController::OnDisable();
    Show(ghostTrajectory, false);
    if (BombsAbility* ability = bombAbility.Get())
        ability->Remove(*this);
}

ProjectilePath PlayerController::AimedPath() const {
    return ProjectilePath(angle_, power_, ShootPosition(), HeightDiff());
}

BarragePtr PlayerController::MakeBarrage(const ProjectilePath& path) const {
    return std::make_shared<Barrage>(units, path, maxDelay, targetsLayers, groundLayers, Team());
}

void PlayerController::ArrowChange() {
    barrage_ = MakeBarrage(AimedPath());
    // The previous display volley ends its aiming before the new one begins. The handler added
    // below holds its own shared pointer, because barrage_ may already point to another volley
    // when it runs.
    if (!ChangeArrow.Empty()) {
        ChangeArrow.Raise();
        ChangeArrow.Clear();
    }
    barrage_->Aiming();
    ChangeArrow += [display = barrage_] { display->EndAiming(); };
}

void PlayerController::OnBeginDrag(const Vector2& pointer) {
    if (!AcceptsDrag())
        return;
    startMousePos_ = pointer;
    Show(trajectory, true);
    touch_ = true;
    OnStartAim.Raise();
}

void PlayerController::OnDrag(const Vector2& pointer) {
    if (!AcceptsDrag() || !touch_)
        return;
    Vector2 d = pointer - startMousePos_;
    float length = glm::length(d);
    // A screen too narrow to measure gives any pull the full power.
    float share = maxPowerDistance_ > 0 ? length / maxPowerDistance_ : (length > 0 ? 1.0f : 0.0f);
    // With maxPowerDistance_ 500 and maxPower 20, a pull of 250 pixels gives 10, and one beyond
    // 500 stays at 20.
    power_ = std::clamp(share * maxPower, 0.0f, maxPower);
    // Only the direction counts; a drag of no length points nowhere, which reads as level.
    Vector2 direction = length > 0 ? d / length : Vector2(0);
    // Only the vertical part decides the angle, and a negative y aims up: a pull of (-3, -4) has
    // length 5 and gives asin(0.8), about 53 degrees. The inner clamp keeps rounding from leaving
    // the domain of asin.
    float degrees = std::asin(std::clamp(-direction.y, -1.0f, 1.0f)) * math::RAD2DEG;
    angle_ = std::clamp(degrees, minAngle, maxAngle);

    if (Trajectory* t = trajectory.Get())
        t->Draw(AimedPath());
    float fraction = maxPower > 0 ? power_ / maxPower : 0;
    UpdateAim.Raise(angle_, fraction);
    for (const Ref<Unit>& unit : units)
        if (unit)
            unit->SetAim(angle_, fraction);
}

void PlayerController::OnEndDrag(const Vector2&) {
    if (!AcceptsDrag() || !touch_)
        return;
    float fraction = maxPower > 0 ? power_ / maxPower : 0;
    if (fraction <= MIN_POWER_FRACTION) {
        // Too weak to loose: back to aiming, nothing shot.
        Show(trajectory, false);
        touch_ = false;
        return;
    }
    ProjectilePath path = AimedPath();
    barrage_ = MakeBarrage(path);
    if (Trajectory* ghost = ghostTrajectory.Get())
        ghost->Draw(path);
    OnShootEvent(barrage_);
    Show(trajectory, false);
    // Ends the display volley, not the one just loosed: the handler captured its barrage before
    // barrage_ was reassigned above.
    ChangeArrow.Raise();
    EndAim.Raise();
    // Stays set until the next OnEnable, so a turn looses at most one volley.
    blockShooting_ = true;
    touch_ = false;
}

void PlayerController::ShowCorrectTrajectoryToPoint(const Vector3& point) {
    Trajectory* t = correctTrajectory.Get();
    if (!t)
        return;
    t->Draw(ProjectilePath(ShootPosition(), point, CORRECT_ANGLE));
    t->Owner().SetActive(true);
}

void PlayerController::HideCorrectTrajectory() {
    Show(correctTrajectory, false);
}

}  // namespace Bowsiege

/*
 * Keeps a side's castle, its units and its share of health. CreateUnit seats a unit on the
 * castle's next spawn point, adds its health to the total and subscribes to its events; from then
 * on damage refreshes the percentage and death takes the unit off the list. Enabling and disabling
 * the controller switch the collision state through SetupObjectsForTurn. The castle has to be set
 * before units are created, because their seats and prefabs come from it.
 */
#include "gameplay/side/SideController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "gameplay/battle/UnitStats.h"

namespace Bowsiege {

using namespace engine;

void SideController::CreateUnits(int team, int level, int unitsCount, float angle,
                                 float heightDiff) {
    unitsLevel_ = level;
    heightDiff_ = heightDiff;
    for (int i = 0; i < unitsCount; ++i)
        if (!CreateUnit(team, level, angle))
            break;  // every seat is taken: the rest would create nothing either
    // No damage was done; the call brings the percentage in line with the new total and notifies
    // the listeners of OnUnitDamage.
    Unit_OnTakeDamage();
}

Unit* SideController::CreateUnit(int team, int level, float angle) {
    Bowsiege::Castle* castle = castle_.Get();
    if (!castle || units.size() >= castle->SpawnPoints().size())
        return nullptr;
    // The list size is the index of the next seat: with 2 units listed, index 2, the third seat,
    // is used.
    const CastleSpawnPointInfo& seat = castle->SpawnPoints()[units.size()];
    if (!seat.prefab)
        return nullptr;
    Unit& unit =
        GetWorld().Instantiate(*seat.prefab, seat.position, math::AngleAxis(angle, math::UP));
    units.emplace_back(&unit);
    unit.SetTeam(team);
    if (UnitStats* stats = unit.Owner().GetComponent<UnitStats>())
        stats->SetLevel(level);
    if (unitMaterial)
        unit.SetMaterial(unitMaterial);
    if (seat.dynamic)
        unit.SetModuleTransform(seat.transform.Get());
    unit.Setup();
    // Added after SetLevel and Setup, so the total holds the health they leave the unit with.
    totalHealth_ += unit.Health();

    // The handlers test their references before use, so an event that arrives once the side or the
    // unit is gone is ignored.
    Ref<SideController> self(this);
    Ref<Unit> ref(&unit);
    unit.OnDead += [self, ref] {
        if (self && ref)
            self->Unit_OnDead(*ref);
    };
    unit.OnTakeDamage += [self] {
        if (self)
            self->Unit_OnTakeDamage();
    };
    return &unit;
}

void SideController::Unit_OnDead(Unit& unit) {
    OnUnitDie.Raise(unit);
    std::erase_if(units, [&](const Ref<Unit>& u) { return u.Get() == &unit; });
}

// The sum covers the units still listed, while totalHealth_ keeps the starting health of the dead:
// of three units created with 100, one dead and one at 50 give 150 / 300 = 0.5.
void SideController::Unit_OnTakeDamage() {
    float sum = 0;
    for (const Ref<Unit>& unit : units)
        if (unit)
            sum += unit->Health();
    // A side that never had a unit has no health to share.
    percentTotalHealth_ = totalHealth_ > 0 ? sum / totalHealth_ : 0;
    OnUnitDamage.Raise();
}

void SideController::PlaceUnitsOnCastle() {
    Bowsiege::Castle* castle = castle_.Get();
    if (!castle)
        return;
    const auto& seats = castle->SpawnPoints();
    // Units and seats are paired by list index, so after a death the units behind the gap move up
    // one seat.
    for (size_t i = 0; i < units.size() && i < seats.size(); ++i) {
        Unit* unit = units[i].Get();
        if (!unit)
            continue;
        unit->GetTransform().SetPosition(seats[i].position);
        unit->ResetStartPos();
    }
}

void SideController::SpawnCastle(const CastleCollection& castleCollection, int castleLevel) {
    if (Bowsiege::Castle* old = castle_.Get())
        engine::Destroy(old->Owner());
    // Cleared before the lookup, so a level without a prefab leaves the side with no castle
    // instead of a reference to the destroyed one.
    castle_ = nullptr;
    const Bowsiege::Castle* prefab = castleCollection.GetCastlePrefab(castleLevel);
    if (!prefab)
        return;
    castle_ = GetWorld().Instantiate(prefab->Owner()).GetComponent<Bowsiege::Castle>();
}

void SideController::SetUnitsGearLevel(int level) {
    for (const Ref<Unit>& unit : units)
        if (unit)
            if (UnitStats* stats = unit->Owner().GetComponent<UnitStats>())
                stats->SetLevel(level);
    unitsLevel_ = level;
}

void SideController::Setup() {
    SetupObjectsForTurn(false);
}

float SideController::GetPower() const {
    float power = 0;
    for (const Ref<Unit>& unit : units)
        if (unit)
            power += unit->Health() + unit->GetArrowDamage();
    return power;
}

Vector3 SideController::CastlePosition() const {
    const Bowsiege::Castle* castle = castle_.Get();
    return castle ? castle->GetTransform().Position() : Vector3(0);
}

Vector3 SideController::CastlePoint() const {
    return CastlePosition() + math::UP * CASTLE_POINT_HEIGHT;
}

void SideController::OnEnable() {
    SetupObjectsForTurn(true);
}

void SideController::OnDisable() {
    SetupObjectsForTurn(false);
}

void SideController::SetupObjectsForTurn(bool turn) {
    for (const Ref<Unit>& unit : units)
        if (unit)
            unit->EnableCollider(!turn);
    if (Bowsiege::Castle* castle = castle_.Get())
        castle->DisableArrowCollision(turn);
}

void SideController::OnShootEvent(BarragePtr barrage) {
    OnShoot.Raise(std::move(barrage));
}

}  // namespace Bowsiege

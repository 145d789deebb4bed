#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/Barrage.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/castle/Castle.h"
#include "gameplay/castle/CastleCollection.h"
#include "gameplay/castle/CastleFlag.h"
#include "gameplay/castle/GroundSegment.h"

namespace Bowsiege {

// A volley is shared: the side keeps its latest, the level ticks it until it ends.
using BarragePtr = std::shared_ptr<Barrage>;

// One side of a battle: its castle, the units seated on it, its share of health
// left and its power. While it is the side's turn (the controller enabled) its
// castle and units are out of the way of its own arrows. The subclasses aim and
// build the volleys.
class SideController : public engine::Behaviour {
public:
    // Above the castle's position: where the camera looks at the side.
    static constexpr float CASTLE_POINT_HEIGHT = 10;

    // The side launched a volley.
    engine::Event<BarragePtr> OnShoot;
    // Raised while the unit is still in Units(); it leaves the list right after.
    engine::Event<Unit&> OnUnitDie;
    // PercentTotalHealth() has been recomputed.
    engine::Event<> OnUnitDamage;

    // Given to every unit the side creates; none leaves the template's look.
    engine::MaterialPtr unitMaterial;
    std::vector<engine::Ref<CastleFlag>> castleFlags;
    // What the side's volleys gather as targets and take for ground.
    int targetsLayers = UNITS_MASK;
    int groundLayers = GROUND_MASK;
    // Seconds between the first and the last arrow of a volley, at most.
    float maxDelay = 0.3f;

    // The units seat themselves on the castle's seats in order; asking for more
    // than there are seats fills every seat. heightDiff is kept for the aim.
    void CreateUnits(int team, int level, int unitsCount, float angle, float heightDiff);
    // The next free seat's unit, turned `angle` degrees about the vertical; null
    // when every seat is taken.
    Unit* CreateUnit(int team, int level, float angle);
    // Moves every unit onto its seat of the current castle (after an upgrade).
    void PlaceUnitsOnCastle();
    // Replaces the side's castle by a copy of the collection's template for the
    // level (the index wraps), where the template stands. The level sets it up.
    void SpawnCastle(const CastleCollection& castleCollection, int castleLevel);
    void SetUnitsGearLevel(int level);
    virtual void Setup();
    // Health plus arrow damage of every living unit.
    float GetPower() const;

    int Team() const { return team_; }
    void SetTeam(int team) { team_ = team; }
    float HeightDiff() const { return heightDiff_; }
    // Health of every unit ever created, taken at creation.
    float TotalHealth() const { return totalHealth_; }
    // Living units' health over TotalHealth, 0..1.
    float PercentTotalHealth() const { return percentTotalHealth_; }
    int UnitsLevel() const { return unitsLevel_; }
    // The living units, in creation order. Volleys hold on to this list.
    const UnitList& Units() const { return units; }
    const std::vector<engine::Ref<CastleFlag>>& CastleFlags() const { return castleFlags; }
    Bowsiege::Castle* Castle() const { return castle_.Get(); }
    void SetCastle(Bowsiege::Castle* castle) { castle_ = castle; }
    GroundSegment* CurrentSegment() const { return currentSegment_.Get(); }
    void SetCurrentSegment(GroundSegment* segment) { currentSegment_ = segment; }
    // The castle's position raised by CASTLE_POINT_HEIGHT.
    engine::Vector3 CastlePoint() const;

protected:
    // The side's turn begins when the controller is enabled and ends when it is disabled.
    void OnEnable() override;
    void OnDisable() override;

    // During the side's own turn (`turn`) its unit colliders are off and its
    // castle is on the layer ray casts skip; otherwise both are back.
    void SetupObjectsForTurn(bool turn);
    void OnShootEvent(BarragePtr barrage);
    // The castle's position; the origin without a castle.
    engine::Vector3 CastlePosition() const;
    void SetTotalHealth(float health) { totalHealth_ = health; }

    UnitList units;

private:
    void Unit_OnDead(Unit& unit);
    void Unit_OnTakeDamage();

    int team_ = 0;
    float heightDiff_ = 0;
    float totalHealth_ = 0;
    float percentTotalHealth_ = 1;
    int unitsLevel_ = 0;
    engine::Ref<Bowsiege::Castle> castle_;
    engine::Ref<GroundSegment> currentSegment_;
};

}  // namespace Bowsiege

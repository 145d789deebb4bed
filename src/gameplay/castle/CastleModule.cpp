/*
 * Turns the stack zones of a castle part into a flat list of seats for units. GetPoints sees just
 * the zones the last Setup stored, but works out counts and positions afresh on each call.
 * SetLayer keeps its own list and needs no Setup.
 */
#include "gameplay/castle/CastleModule.h"

#include "engine/core/SceneObject.h"
#include "gameplay/battle/Unit.h"

namespace Bowsiege {

void CastleModule::Setup() {
    zones_.clear();
    for (CastleStackZone* zone : Owner().GetComponentsInChildren<CastleStackZone>())
        if (zone->IsActiveAndEnabled())
            zones_.emplace_back(zone);
}

std::vector<CastleSpawnPointInfo> CastleModule::GetPoints() const {
    std::vector<CastleSpawnPointInfo> points;
    for (const engine::Ref<CastleStackZone>& ref : zones_) {
        const CastleStackZone* zone = ref.Get();
        if (!zone)
            continue;
        // Can be null: an archetype with a positive radius but no prefab still yields its seats.
        engine::Ref<Unit> prefab(zone->UnitPrefab());
        int count = zone->GetUnitsCount();
        for (int i = 0; i < count; ++i)
            points.push_back({zone->GetUnitPlace(i), prefab,
                              engine::Ref<engine::Transform>(&GetTransform()), dynamic});
    }
    return points;
}

void CastleModule::SetLayer(int layer) {
    if (!transformsCached_) {
        for (engine::Transform* t : Owner().GetComponentsInChildren<engine::Transform>())
            transforms_.emplace_back(t);
        transformsCached_ = true;
    }
    for (const engine::Ref<engine::Transform>& t : transforms_)
        if (t)
            t->Owner().SetLayer(layer);
}

}  // namespace Bowsiege

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "gameplay/castle/CastleSpawnPointInfo.h"
#include "gameplay/castle/CastleStackZone.h"

namespace Bowsiege {

// A part of a castle (a direct child of its root) that holds stack zones of seats.
class CastleModule final : public engine::Cloneable<CastleModule, engine::Component> {
public:
    // Whether units seated here follow the module when it moves.
    bool dynamic = false;

    // Gathers the active stack zones on the module and below it, depth first.
    void Setup();
    // A new list: every seat of every zone, zone by zone.
    std::vector<CastleSpawnPointInfo> GetPoints() const;
    // Moves the module's objects to `layer`. The objects are those active on
    // the first call; objects destroyed since are skipped.
    void SetLayer(int layer);

    const std::vector<engine::Ref<CastleStackZone>>& Zones() const { return zones_; }

private:
    std::vector<engine::Ref<CastleStackZone>> zones_;
    std::vector<engine::Ref<engine::Transform>> transforms_;
    bool transformsCached_ = false;
};

}  // namespace Bowsiege

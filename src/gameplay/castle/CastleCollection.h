#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "gameplay/castle/Castle.h"

namespace Bowsiege {

// The castle templates of one kind of side, in upgrade order. A data asset,
// kept by the world (World::AddAsset).
class CastleCollection final : public engine::Object {
public:
    explicit CastleCollection(std::string name = "Castle Collection") : Object(std::move(name)) {}

    // The Castle on each template.
    std::vector<engine::Ref<Castle>> castlePrefabs;

    int CastlesCount() const { return int(castlePrefabs.size()); }
    // The index wraps both ways: CastlesCount gives the first template again.
    // Null for an empty collection.
    Castle* GetCastlePrefab(int index) const;
};

}  // namespace Bowsiege

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "gameplay/IModuleHolder.h"
#include "gameplay/Layers.h"
#include "gameplay/castle/CastleModule.h"
#include "gameplay/castle/CastleSpawnPointInfo.h"

namespace Bowsiege {

// The root of a castle: its modules, the seats they hold and the box that
// frames it. A side seats its k-th unit on seat k.
class Castle final : public engine::Cloneable<Castle, engine::Component>, public IModuleHolder {
public:
    // Ray casts and the arrows' masks skip it: where the castle sits during its side's turn.
    static constexpr int IGNORE_RAYCAST_LAYER = Bowsiege::IGNORE_RAYCAST_LAYER;
    static constexpr int DEFAULT_LAYER = Bowsiege::DEFAULT_LAYER;

    // Once the castle stands where it belongs: activates the modules (the
    // direct children that carry one, in child order) and lists their seats.
    // The level has already chosen the template, so castleLevel is not read.
    void Setup(int castleLevel);
    // Frames every active collider on the castle and below it. Colliders are
    // read where their transforms are now; the level runs it a physics step
    // after placing the castle.
    void SetupBounds();
    // While `disable`, the modules sit on IGNORE_RAYCAST_LAYER, else on DEFAULT_LAYER.
    // Modules removed or destroyed are skipped.
    void DisableArrowCollision(bool disable);
    void RemoveModule(const CastleModule& module);
    // A module whose balloon popped leaves the castle through this.
    void RemoveModule(engine::SceneObject& module) override;

    const std::vector<engine::Ref<CastleModule>>& Modules() const { return modules_; }
    const std::vector<CastleSpawnPointInfo>& SpawnPoints() const { return spawnPoints_; }
    // World space; zero until SetupBounds.
    const engine::Bounds& CastleBounds() const { return castleBounds_; }

private:
    std::vector<engine::Ref<CastleModule>> modules_;
    std::vector<CastleSpawnPointInfo> spawnPoints_;
    engine::Bounds castleBounds_;
};

}  // namespace Bowsiege

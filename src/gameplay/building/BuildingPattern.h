#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "gameplay/building/BuildingBlock.h"
#include "gameplay/building/BuildingMesh.h"
#include "gameplay/building/MeshSurface.h"

namespace Bowsiege {

// How bricks are laid over a surface.
class BuildingPattern : public engine::Component {
public:
    // Appends the pattern's bricks to the mesh's lists (nothing is cleared, so
    // a second call adds a second set) and returns a block per brick, in the
    // order they were added.
    std::vector<BuildingBlock> BuildMesh(const MeshSurface& surface, BuildingMesh& mesh) const;

protected:
    virtual void BuildMeshImplementation(const MeshSurface& surface, BuildingMesh& mesh,
                                         std::vector<BuildingBlock>& blocks) const = 0;
};

}  // namespace Bowsiege

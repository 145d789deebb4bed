/*
 * Starts each call with an empty block list, so the result covers only this call's bricks even
 * when the mesh already holds others.
 */
#include "gameplay/building/BuildingPattern.h"

namespace Bowsiege {

std::vector<BuildingBlock> BuildingPattern::BuildMesh(const MeshSurface& surface,
                                                      BuildingMesh& mesh) const {
    std::vector<BuildingBlock> blocks;
    BuildMeshImplementation(surface, mesh, blocks);
    return blocks;
}

}  // namespace Bowsiege

#pragma once

#include "gameplay/building/BuildingPattern.h"

namespace Bowsiege {

// Rows of slightly jittered bricks. The surface is split into as many whole
// bricks as fit along each axis; each row starts brickOffsetPerY brick widths
// further along than the row below, wrapping round at the surface's end.
class BricksPattern final : public engine::Cloneable<BricksPattern, BuildingPattern> {
public:
    // Width along the surface, height, depth; every axis above 0.
    engine::Vector3 brickBaseSize{0.5f, 0.3f, 0.1f};
    // Each brick is scaled uniformly by a factor in [1, 1 + brickRandomScale]; not below 0.
    float brickRandomScale = 0.2f;
    // Degrees; each brick turns about the up axis by up to this much either way.
    float brickRandomRotation = 10;
    // Brick widths by which each row is shifted along the surface.
    float brickOffsetPerY = 0.25f;

protected:
    void BuildMeshImplementation(const MeshSurface& surface, BuildingMesh& mesh,
                                 std::vector<BuildingBlock>& blocks) const override;

private:
    // Whether the settings make real bricks; says what is wrong otherwise.
    bool CheckSettings() const;
};

}  // namespace Bowsiege

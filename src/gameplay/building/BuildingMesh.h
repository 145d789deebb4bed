#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Bowsiege {

// The vertex and index lists an element fills, in the element's local space,
// and the renderable mesh made from them.
class BuildingMesh final : public engine::Cloneable<BuildingMesh, engine::Component> {
public:
    std::vector<engine::Vector3>& Vertices() { return vertices_; }
    const std::vector<engine::Vector3>& Vertices() const { return vertices_; }
    // Three vertex indices per triangle.
    std::vector<uint32_t>& Triangles() { return triangles_; }
    const std::vector<uint32_t>& Triangles() const { return triangles_; }

    // A new mesh of the current lists with normals from the faces; no vertex
    // is shared between faces, so each face shades flat.
    engine::MeshPtr RebuildMesh() const;

private:
    std::vector<engine::Vector3> vertices_;
    std::vector<uint32_t> triangles_;
};

}  // namespace Bowsiege

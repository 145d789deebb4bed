/*
 * Gives both lists to a new mesh named after the owner; the normals come last because they are
 * computed from vertices and triangles together.
 */
#include "gameplay/building/BuildingMesh.h"

#include "engine/core/SceneObject.h"

namespace Bowsiege {

engine::MeshPtr BuildingMesh::RebuildMesh() const {
    auto mesh = std::make_shared<engine::Mesh>(Owner().Name());
    mesh->SetVertices(vertices_);
    mesh->SetTriangles(triangles_);
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace Bowsiege

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Color.h"

namespace engine {

// Vertex and index lists that the renderer draws. Triangles are wound
// clockwise as seen from their front (the left-handed convention). A mesh may
// have several submeshes (index lists over the same vertices); a renderer's
// material slot i draws submesh i.
class Mesh final : public Object {
public:
    explicit Mesh(std::string name = "Mesh");
    Mesh(const Mesh& other);

    void Clear();

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);
    // Empty, or one per vertex; missing normals draw as facing up.
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    // Empty, or one per vertex; missing colours draw white.
    const std::vector<Color>& Colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    const std::vector<Vector2>& Uv() const { return uv_; }
    void SetUv(std::vector<Vector2> uv);

    int SubMeshCount() const { return int(submeshes_.size()); }
    void SetSubMeshCount(int count);
    // The indices of one submesh (0 by default). A list whose length is not a
    // multiple of 3 or that names a missing vertex is refused with an error
    // in the log, and the mesh keeps its previous triangles.
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    bool SetTriangles(std::vector<uint32_t> triangles, int submesh = 0);
    size_t IndexCount() const;

    // Normals from the faces: each vertex gets the area-weighted average of
    // the normals of the triangles that use it. Vertices not shared between
    // faces therefore shade flat.
    void RecalculateNormals();
    void RecalculateBounds();
    // Object space, kept up to date by SetVertices.
    const Bounds& GetBounds() const { return bounds_; }

    // Unique across the run for each state of the contents: the renderer
    // uploads again when it changes.
    uint64_t Revision() const { return revision_; }

private:
    void Touch();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<uint32_t>> submeshes_{1};
    Bounds bounds_;
    uint64_t revision_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine

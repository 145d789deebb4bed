/*
 * Keeps a mesh's vertex lists and index lists consistent while they are replaced wholesale. A
 * setter takes its list by value, moves it in and finishes with Touch(), whose new revision number
 * marks the contents as changed. Vertices must be set before triangles, because SetTriangles
 * checks indices against the current vertex count, and SetVertices checks the stored indices again
 * when that count changes. Normals can be derived from the faces once both are in place.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Shared by all meshes and atomic, so two meshes touched on different threads still get different
// numbers. It starts at 1, which keeps 0 from being handed out as a revision.
std::atomic<uint64_t> nextRevision{1};
// Triangles() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<uint32_t> NO_INDICES;
}  // namespace

Mesh::Mesh(std::string name) : Object(std::move(name)) {
    Touch();
}

Mesh::Mesh(const Mesh& other)
    : Object(other),
      vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uv_(other.uv_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_) {
    // The copy gets a revision of its own even though its contents are equal, so the two meshes
    // are never taken for each other.
    Touch();
}

void Mesh::Touch() {
    revision_ = nextRevision++;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    // One empty submesh stays, so submesh 0 can be filled straight after a Clear.
    submeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    // Indices into vertices that are gone would be read past the end on the GPU.
    for (auto& indices : submeshes_)
        for (uint32_t i : indices)
            if (i >= vertices_.size()) {
                Log::Error("Mesh '" + Name() + "': the new " + std::to_string(vertices_.size()) +
                           " vertices leave index " + std::to_string(i) +
                           " out of range; its triangles were cleared");
                // One bad index empties the whole submesh, while the other submeshes keep theirs.
                // The break has to follow, because clear() invalidates the iterators of the loop
                // over this list.
                indices.clear();
                break;
            }
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    // Stored as given: pass no normals or exactly one per vertex. New vertices do not adjust this
    // list.
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetUv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // Shrinking drops the last index lists, growing adds empty ones, and a count below 1 is taken
    // as 1.
    submeshes_.resize(size_t(count < 1 ? 1 : count));
    Touch();
}

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    if (submesh < 0 || submesh >= int(submeshes_.size()))
        return NO_INDICES;
    return submeshes_[size_t(submesh)];
}

bool Mesh::SetTriangles(std::vector<uint32_t> triangles, int submesh) {
    // All checks run before anything is stored, so a refused list changes neither the triangles
    // nor the revision.
    if (submesh < 0 || submesh >= int(submeshes_.size())) {
        Log::Error("Mesh '" + Name() + "' has no submesh " + std::to_string(submesh));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '" + Name() + "': " + std::to_string(triangles.size()) +
                   " indices is not a whole number of triangles");
        return false;
    }
    for (uint32_t i : triangles)
        if (i >= vertices_.size()) {
            Log::Error("Mesh '" + Name() + "': index " + std::to_string(i) +
                       " is out of range for " + std::to_string(vertices_.size()) +
                       " vertices; set the vertices first");
            return false;
        }
    submeshes_[size_t(submesh)] = std::move(triangles);
    Touch();
    return true;
}

size_t Mesh::IndexCount() const {
    size_t n = 0;
    for (auto& s : submeshes_) n += s.size();
    return n;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size(), Vector3(0));
    for (auto& indices : submeshes_)
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a)
            // points out of the front. Its length is twice the area.
            Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // Adding the unnormalised cross product is what weights by area: a right triangle with
            // legs of 1 adds a vector of length 1, one with legs of 2 adds length 4.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex that no triangle uses, or whose face normals cancel out, has no direction to
        // normalise; it gets straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    normals_ = std::move(normals);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box unless
    // the mesh reaches it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

}  // namespace engine

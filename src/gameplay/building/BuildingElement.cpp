/*
 * Fills the mesh's lists through the pattern, and later moves single bricks out of them into
 * objects of their own. Both paths end by giving the filter a freshly rebuilt mesh, since changing
 * the lists alone shows nothing. The blocks tie the two together: their starts must keep matching
 * the lists through every cut.
 */
#include "gameplay/building/BuildingElement.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Bowsiege {

void BuildingElement::Build() {
    const char* missing = !mesh ? "mesh" : !pattern ? "pattern" : !surface ? "surface" : nullptr;
    if (missing) {
        engine::Log::Error("BuildingElement on \"" + Owner().Name() + "\" has no " + missing +
                           "; nothing is built");
        return;
    }
    // The new blocks replace the old ones while the mesh's lists keep growing, so bricks of an
    // earlier build stay visible but can no longer be cut.
    blocks = pattern->BuildMesh(*surface, *mesh);
    if (filter)
        filter->SetMesh(mesh->RebuildMesh());
}

engine::SceneObject* BuildingElement::CutOutBlock(int index) {
    // Adding 1 to the index, rather than subtracting 1 from the size, keeps the test right for an
    // empty list, where an unsigned size - 1 would wrap round.
    if (!mesh || index < 0 || size_t(index) + 1 >= blocks.size())
        return nullptr;
    const BuildingBlock& block = blocks[size_t(index)];
    const BuildingBlock& next = blocks[size_t(index) + 1];
    auto& vertices = mesh->Vertices();
    auto& triangles = mesh->Triangles();
    // Blocks from another mesh's build (the mesh was swapped) would reach past the lists.
    if (next.startVertex > int(vertices.size()) || next.startTriangle > int(triangles.size()) ||
        block.startVertex > next.startVertex || block.startTriangle > next.startTriangle)
        return nullptr;
    auto firstIndex = triangles.begin() + block.startTriangle;
    auto endIndex = triangles.begin() + next.startTriangle;

    auto piece = std::make_shared<engine::Mesh>("block");
    piece->SetVertices({vertices.begin() + block.startVertex, vertices.begin() + next.startVertex});
    std::vector<uint32_t> pieceTriangles(firstIndex, endIndex);
    // AddCube writes a brick's first vertex as its first index, so subtracting that makes the
    // piece count from 0: 48, 49, 50 become 0, 1, 2.
    uint32_t base = pieceTriangles.empty() ? 0 : pieceTriangles.front();
    for (uint32_t& t : pieceTriangles) t -= base;
    piece->SetTriangles(std::move(pieceTriangles));
    piece->RecalculateNormals();

    // The brick's vertices stay in the list, no longer referenced, so later
    // blocks keep their vertex starts.
    int removed = next.startTriangle - block.startTriangle;
    // The piece already has its own copy of these indices; the erase invalidates both iterators.
    triangles.erase(firstIndex, endIndex);
    // Cutting the second of three fresh bricks moves the third's index start from 72 to 36, while
    // its vertex start stays 48.
    for (size_t later = size_t(index) + 1; later < blocks.size(); ++later)
        blocks[later].startTriangle -= removed;

    engine::SceneObject& cut = GetWorld().CreateObject("block");
    cut.AddComponent<engine::MeshFilter>().SetMesh(std::move(piece));
    auto& renderer = cut.AddComponent<engine::MeshRenderer>();
    if (filter)
        if (auto* own = filter->Owner().GetComponent<engine::MeshRenderer>())
            renderer.SetSharedMaterial(own->SharedMaterial());

    if (filter)
        filter->SetMesh(mesh->RebuildMesh());
    // This comes last because `block` and `next` refer into the list. Afterwards the same index
    // names the following brick.
    blocks.erase(blocks.begin() + index);
    return &cut;
}

}  // namespace Bowsiege

/*
 * Compares the packed tree with a plain scan over the same leaves. PackedTreeGrid makes the boxes,
 * and each query volume goes both to the tree, through PackedTreeFound, and to PackedTreeScan,
 * which must return equal lists. The same table of queries runs on a large grid and again after a
 * rebuild with a small one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/BalancedTree.h"

using engine::physics_detail::PackedTree;
using engine::physics_detail::TreeLeaf;

namespace {

// Unit boxes on a long, flat grid (a wall's shape, which the tree's curve stretches),
// a few of them overlapping, and one far out: index i sits at leaves[i].
std::vector<TreeLeaf> PackedTreeGrid(int columns, int rows) {
    std::vector<TreeLeaf> leaves;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            // Centres are 1 apart and half sizes 0.5, so neighbours share faces. Boxes where x + y
            // divides by 3 are shifted by 0.25 in z.
            btVector3 at(btScalar(x), btScalar(y), (x + y) % 3 == 0 ? 0.25f : 0.0f);
            leaves.push_back({btDbvtVolume::FromCE(at, btVector3(0.5f, 0.5f, 0.5f)),
                              int(leaves.size())});
        }
    leaves.push_back({btDbvtVolume::FromCE(btVector3(500, -40, 3), btVector3(2, 2, 2)),
                      int(leaves.size())});
    return leaves;
}

std::vector<int> PackedTreeFound(const PackedTree& tree, const btDbvtVolume& volume) {
    std::vector<int> found;
    tree.Collide(volume, [&](int leaf) { found.push_back(leaf); });
    // The tree reports leaves in its own order, while the scan yields rising indices, so the lists
    // compare equal only after sorting. A leaf reported twice stays twice and fails the
    // comparison.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<int> PackedTreeScan(const std::vector<TreeLeaf>& leaves, const btDbvtVolume& volume) {
    std::vector<int> found;
    for (const TreeLeaf& leaf : leaves)
        if (Intersect(leaf.volume, volume))
            found.push_back(leaf.index);
    return found;
}

struct PackedTreeQuery {
    const char* name;
    btVector3 centre;
    btVector3 half;
};

// Touching counts as a hit: the last corner's volume starts at y = 9.5, exactly where the top row
// of boxes ends.
const PackedTreeQuery PACKED_TREE_QUERIES[] = {
    {"a piece and its neighbours", {37, 4, 0}, {1.05f, 1.05f, 1.05f}},
    {"the first corner", {0, 0, 0}, {0.1f, 0.1f, 0.1f}},
    {"the last corner, touching", {99.5f, 10, 0}, {0.5f, 0.5f, 0.5f}},
    {"a strip across", {50, 4.5f, 0}, {0.2f, 20, 1}},
    {"everything", {250, -10, 0}, {400, 400, 400}},
    {"the far box alone", {501, -41, 4}, {0.5f, 0.5f, 0.5f}},
    {"nothing, in a gap", {20, 4, 5}, {1, 1, 1}},
};

TEST(PackedTreeTest, FindsTheLeavesAScanOfAllFinds) {
    const std::vector<TreeLeaf> leaves = PackedTreeGrid(100, 10);
    PackedTree tree;
    tree.Build(leaves);
    for (const PackedTreeQuery& q : PACKED_TREE_QUERIES) {
        SCOPED_TRACE(q.name);
        btDbvtVolume volume = btDbvtVolume::FromCE(q.centre, q.half);
        EXPECT_EQ(PackedTreeFound(tree, volume), PackedTreeScan(leaves, volume));
    }
    // A fixed number guards against the tree and the scan being wrong together: x from 35.95 to
    // 38.05 meets columns 36 to 38, and y from 2.95 to 5.05 meets rows 3 to 5, so 3 * 3 = 9.
    EXPECT_EQ(PackedTreeFound(tree, btDbvtVolume::FromCE({37, 4, 0}, {1.05f, 1.05f, 1.05f}))
                  .size(),
              9u);
}

TEST(PackedTreeTest, ARebuildKeepsOnlyTheNewLeaves) {
    PackedTree tree;
    tree.Build(PackedTreeGrid(100, 10));
    // Three boxes and the far one, 4 leaves after 1001: anything left from the first build would
    // show up as an extra index.
    const std::vector<TreeLeaf> fewer = PackedTreeGrid(3, 1);
    tree.Build(fewer);
    for (const PackedTreeQuery& q : PACKED_TREE_QUERIES) {
        SCOPED_TRACE(q.name);
        btDbvtVolume volume = btDbvtVolume::FromCE(q.centre, q.half);
        EXPECT_EQ(PackedTreeFound(tree, volume), PackedTreeScan(fewer, volume));
    }
    // Building from an empty list is allowed and empties the tree, even for a volume that covers
    // the whole former grid.
    tree.Build({});
    EXPECT_TRUE(PackedTreeFound(tree, btDbvtVolume::FromCE({0, 0, 0}, {1000, 1000, 1000})).empty());
}

}  // namespace

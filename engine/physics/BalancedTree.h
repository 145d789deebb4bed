#pragma once

#include <btBulletCollisionCommon.h>

#include <span>
#include <vector>

namespace engine::physics_detail {

struct TreeLeaf {
    btDbvtVolume volume;
    int index;  // the leaf's data
};

// Fills an empty tree with the leaves in one pass, near leaves in the same subtrees
// and every subtree halved in two of equal size. Inserting them one by one, as Bullet does, gives a wall's
// pieces in order a tree as deep as the wall is long: slow to build, slow to walk.
// `nodes[index]`, when given, receives each leaf's node.
void BuildBalancedTree(btDbvt& tree, const std::vector<TreeLeaf>& leaves,
                       std::span<btDbvtNode*> nodes = {});

// A compound whose AABB tree is built balanced: add the children, then call BuildTree once.
class BalancedCompound final : public btCompoundShape {
public:
    explicit BalancedCompound(int childCapacity) : btCompoundShape(false, childCapacity) {}

    // Replaces any tree with a balanced one over the children's current transforms.
    void BuildTree();
};

}  // namespace engine::physics_detail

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

// A read-only tree over leaves, halved along a Z-order curve as BuildBalancedTree halves
// them (with cubic cells, for compact subtrees), laid out in one array in depth-first
// order: a walk reads memory front to back and skips a missed subtree by index, instead
// of chasing nodes allocated one by one. Rebuilding reuses
// the storage, so a tree made for one batch of queries costs no allocation the next time.
class PackedTree {
public:
    void Build(const std::vector<TreeLeaf>& leaves);
    // Calls found(index) for every leaf whose volume meets `volume`.
    template <class Found>
    void Collide(const btDbvtVolume& volume, Found&& found) const {
        const size_t count = nodes_.size();
        for (size_t i = 0; i < count;) {
            const Node& node = nodes_[i];
            if (!Intersect(node.volume, volume)) {
                i = size_t(node.end);
                continue;
            }
            if (node.leaf >= 0)
                found(node.leaf);
            ++i;
        }
    }

private:
    struct Node {
        btDbvtVolume volume;
        int end;   // the index just past this node's subtree
        int leaf;  // the leaf's data, or -1 for a node with children
    };
    int Add(size_t begin, size_t end);

    std::vector<Node> nodes_;
    std::vector<const TreeLeaf*> order_;
};

// A compound whose AABB tree is built balanced: add the children, then call BuildTree once.
class BalancedCompound final : public btCompoundShape {
public:
    explicit BalancedCompound(int childCapacity) : btCompoundShape(false, childCapacity) {}

    // Replaces any tree with a balanced one over the children's current transforms.
    void BuildTree();
};

}  // namespace engine::physics_detail

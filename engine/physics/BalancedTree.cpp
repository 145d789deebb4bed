#include "engine/physics/BalancedTree.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace engine::physics_detail {

namespace {

// Nodes as btDbvt makes them, so that the tree frees, updates and removes them as its own.
btDbvtNode* NewNode(btDbvtNode* parent) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = node->childs[1] = nullptr;
    return node;
}

// Spreads the low 10 bits of v to every third bit.
uint32_t Spread(uint32_t v) {
    v &= 0x3ffu;
    v = (v | (v << 16)) & 0x030000ffu;
    v = (v | (v << 8)) & 0x0300f00fu;
    v = (v | (v << 4)) & 0x030c30c3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

struct Placed {
    uint32_t code;  // the centre's place along a Z-order curve through the leaves' box
    const TreeLeaf* leaf;
};

// Leaves sorted once along a Z-order curve, then halved again and again: neighbours in
// space end up in the same subtrees, in O(n log n) for the sort and O(n) for the tree.
class TreeBuilder {
public:
    TreeBuilder(const std::vector<TreeLeaf>& leaves, std::span<btDbvtNode*> nodes)
        : nodes_(nodes) {
        btVector3 lo = leaves.front().volume.Center(), hi = lo;
        for (const TreeLeaf& leaf : leaves) {
            lo.setMin(leaf.volume.Center());
            hi.setMax(leaf.volume.Center());
        }
        const btVector3 span = hi - lo;
        const btScalar cells = 1023;
        btVector3 scale;
        for (int axis = 0; axis < 3; ++axis)
            scale[axis] = span[axis] > 0 ? cells / span[axis] : 0;
        placed_.reserve(leaves.size());
        for (const TreeLeaf& leaf : leaves) {
            btVector3 at = (leaf.volume.Center() - lo) * scale;
            placed_.push_back({Spread(uint32_t(at.x())) | Spread(uint32_t(at.y())) << 1 |
                                   Spread(uint32_t(at.z())) << 2,
                               &leaf});
        }
        std::sort(placed_.begin(), placed_.end(), [](const Placed& l, const Placed& r) {
            return l.code < r.code || (l.code == r.code && l.leaf->index < r.leaf->index);
        });
    }

    // The subtree over leaves [begin, end), at least one.
    btDbvtNode* Build(size_t begin, size_t end, btDbvtNode* parent) {
        btDbvtNode* node = NewNode(parent);
        if (end - begin == 1) {
            const TreeLeaf& leaf = *placed_[begin].leaf;
            node->volume = leaf.volume;
            node->data = reinterpret_cast<void*>(size_t(leaf.index));
            node->childs[1] = nullptr;  // marks a leaf; the data shares the first slot
            if (!nodes_.empty())
                nodes_[size_t(leaf.index)] = node;
            return node;
        }
        const size_t middle = begin + (end - begin) / 2;
        node->childs[0] = Build(begin, middle, node);
        node->childs[1] = Build(middle, end, node);
        Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
        return node;
    }

private:
    std::vector<Placed> placed_;
    std::span<btDbvtNode*> nodes_;
};

}  // namespace

void BuildBalancedTree(btDbvt& tree, const std::vector<TreeLeaf>& leaves,
                       std::span<btDbvtNode*> nodes) {
    if (leaves.empty())
        return;
    TreeBuilder builder(leaves, nodes);
    tree.m_root = builder.Build(0, leaves.size(), nullptr);
    tree.m_leaves = int(leaves.size());
}

void BalancedCompound::BuildTree() {
    if (m_dynamicAabbTree) {
        m_dynamicAabbTree->~btDbvt();
        btAlignedFree(m_dynamicAabbTree);
    }
    m_dynamicAabbTree = new (btAlignedAlloc(sizeof(btDbvt), 16)) btDbvt();
    const int count = getNumChildShapes();
    if (count == 0)
        return;
    std::vector<TreeLeaf> leaves;
    leaves.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        btVector3 min, max;
        getChildShape(i)->getAabb(getChildTransform(i), min, max);
        leaves.push_back({btDbvtVolume::FromMM(min, max), i});
    }
    std::vector<btDbvtNode*> nodes(static_cast<size_t>(count));
    BuildBalancedTree(*m_dynamicAabbTree, leaves, nodes);
    btCompoundShapeChild* children = getChildList();
    for (int i = 0; i < count; ++i) children[i].m_node = nodes[size_t(i)];
}

}  // namespace engine::physics_detail

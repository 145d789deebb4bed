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

// How the curve's cells are shaped. Stretched to the leaves' box, a long wall's cells are
// long too and its subtrees thin strips; cubes keep the subtrees compact (a neighbour query
// on a wall of a thousand pieces visits a fifth fewer nodes, of four thousand, 30 % fewer).
// Compounds keep stretched cells: the order in which steps meet their children follows them.
enum class Cells { Stretched, Cubes };

// The leaves along a Z-order curve through their centres: neighbours in space come
// next to each other, so that halving the list again and again keeps them in the same subtrees.
std::vector<Placed> AlongCurve(const std::vector<TreeLeaf>& leaves, Cells cells) {
    btVector3 lo = leaves.front().volume.Center(), hi = lo;
    for (const TreeLeaf& leaf : leaves) {
        lo.setMin(leaf.volume.Center());
        hi.setMax(leaf.volume.Center());
    }
    const btVector3 span = hi - lo;
    const btScalar steps = 1023, longest = span[span.maxAxis()];
    btVector3 scale;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar length = cells == Cells::Cubes ? longest : span[axis];
        scale[axis] = length > 0 ? steps / length : 0;
    }
    std::vector<Placed> placed;
    placed.reserve(leaves.size());
    for (const TreeLeaf& leaf : leaves) {
        btVector3 at = (leaf.volume.Center() - lo) * scale;
        placed.push_back({Spread(uint32_t(at.x())) | Spread(uint32_t(at.y())) << 1 |
                              Spread(uint32_t(at.z())) << 2,
                          &leaf});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& l, const Placed& r) {
        return l.code < r.code || (l.code == r.code && l.leaf->index < r.leaf->index);
    });
    return placed;
}

// Leaves sorted once along the curve, then halved again and again: O(n log n) for the
// sort and O(n) for the tree.
class TreeBuilder {
public:
    TreeBuilder(const std::vector<TreeLeaf>& leaves, std::span<btDbvtNode*> nodes)
        : placed_(AlongCurve(leaves, Cells::Stretched)), nodes_(nodes) {}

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

void PackedTree::Build(const std::vector<TreeLeaf>& leaves) {
    nodes_.clear();
    order_.clear();
    if (leaves.empty())
        return;
    for (const Placed& placed : AlongCurve(leaves, Cells::Cubes)) order_.push_back(placed.leaf);
    nodes_.reserve(2 * leaves.size() - 1);
    Add(0, order_.size());
}

int PackedTree::Add(size_t begin, size_t end) {
    const int at = int(nodes_.size());
    nodes_.push_back({});
    if (end - begin == 1) {
        nodes_[size_t(at)] = {order_[begin]->volume, at + 1, order_[begin]->index};
        return at;
    }
    // Halved as TreeBuilder::Build halves, the first half right after the node.
    const size_t middle = begin + (end - begin) / 2;
    const int first = Add(begin, middle);
    const int second = Add(middle, end);
    btDbvtVolume volume = nodes_[size_t(first)].volume;
    Merge(nodes_[size_t(first)].volume, nodes_[size_t(second)].volume, volume);
    nodes_[size_t(at)] = {volume, int(nodes_.size()), -1};
    return at;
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

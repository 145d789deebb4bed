#include "engine/physics/CompoundOverlap.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include <optional>

namespace engine::physics_detail {

namespace {

const btCompoundShape& CompoundOf(const btCollisionObject& o) {
    return static_cast<const btCompoundShape&>(*o.getCollisionShape());
}

// Keeps the tree's leaves whose children, placed in the world, meet the query's bounds
// (the tree's boxes are in the compound's frame, looser once it is turned).
struct NearLeaves final : btDbvt::ICollide {
    const btCompoundShape* shape;
    btTransform pose;
    btVector3 min, max;
    std::vector<CompoundOverlap::Child>* out;

    void Process(const btDbvtNode* leaf) override {
        CompoundOverlap::Child c{
            leaf->dataAsInt, pose * shape->getChildTransform(leaf->dataAsInt), {}, {}};
        shape->getChildShape(c.index)->getAabb(c.pose, c.min, c.max);
        if (TestAabbAgainstAabb2(c.min, c.max, min, max))
            out->push_back(c);
    }
};

// Sees whether any contact the pair algorithm finds is no farther apart than 0.
struct AnyContact final : btManifoldResult {
    bool touched = false;
    using btManifoldResult::btManifoldResult;
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        touched = touched || !(depth > 0);
    }
};

// The same for a detector's points.
struct AnyPoint final : btDiscreteCollisionDetectorInterface::Result {
    bool touched = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        touched = touched || !(depth > 0);
    }
};

bool IsBox(const btCollisionShape& s) {
    return s.getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// Boxes whose axes line up (each axis of one along an axis of the other, as a wall's
// pieces and the boxes asking for their neighbours) are apart exactly when they are
// apart along one of the first box's axes. Well clear of touching, that settles what
// the detector would find: no contact when apart, contacts at the depth of the
// overlap when overlapping. Within a rounding tolerance of touching, or at an angle,
// it is left to the detector.
std::optional<bool> AlignedBoxesTouch(const btVector3& halfA, const btTransform& poseA,
                                      const btVector3& halfB, const btTransform& poseB) {
    constexpr btScalar SKEW = 1e-5f;        // how far from 0 or 1 a direction cosine may be
    constexpr btScalar TOLERANCE = 1e-4f;  // of the boxes' reach, either way of touching
    const btMatrix3x3 turn = poseA.getBasis().transposeTimes(poseB.getBasis()).absolute();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (turn[i][j] > SKEW && turn[i][j] < 1 - SKEW)
                return std::nullopt;
    const btVector3 reach = halfA + turn * halfB;  // along A's axes
    const btVector3 gap =
        ((poseB.getOrigin() - poseA.getOrigin()) * poseA.getBasis()).absolute() - reach;
    const btScalar tolerance = TOLERANCE * (1 + reach[reach.maxAxis()]);
    if (gap.x() > tolerance || gap.y() > tolerance || gap.z() > tolerance)
        return false;
    if (gap.x() < -tolerance && gap.y() < -tolerance && gap.z() < -tolerance)
        return true;
    return std::nullopt;
}

// Bullet's box-box algorithm is this detector on the two boxes and their poses, once
// it has a manifold (it always has for a query: the query object is awake).
bool BoxesTouch(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                const btTransform& poseB) {
    const auto& boxA = static_cast<const btBoxShape&>(a);
    const auto& boxB = static_cast<const btBoxShape&>(b);
    if (std::optional<bool> aligned =
            AlignedBoxesTouch(boxA.getHalfExtentsWithMargin(), poseA,
                              boxB.getHalfExtentsWithMargin(), poseB))
        return *aligned;
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btBoxBoxDetector detector(&boxA, &boxB);
    AnyPoint result;
    detector.getClosestPoints(input, result, nullptr);
    return result.touched;
}

}  // namespace

bool CompoundOverlap::Walks(const btCollisionObject& object) {
    return object.getCollisionShape()->isCompound() && CompoundOf(object).getDynamicAabbTree();
}

const std::vector<CompoundOverlap::Child>& CompoundOverlap::Near(
    const btCollisionObject& query, const btCollisionObject& compound) {
    near_.clear();
    const btCompoundShape& shape = CompoundOf(compound);
    const btTransform& pose = compound.getWorldTransform();
    const btCollisionShape& queryShape = *query.getCollisionShape();
    NearLeaves leaves;
    leaves.shape = &shape;
    leaves.pose = pose;
    leaves.out = &near_;
    queryShape.getAabb(query.getWorldTransform(), leaves.min, leaves.max);
    btVector3 localMin, localMax;
    queryShape.getAabb(pose.inverse() * query.getWorldTransform(), localMin, localMax);
    const btDbvt& tree = *shape.getDynamicAabbTree();
    tree.collideTVNoStackAlloc(tree.m_root, btDbvtVolume::FromMM(localMin, localMax), stack_,
                               leaves);
    return near_;
}

bool CompoundOverlap::Touches(btCollisionWorld& world, const btCollisionObject& query,
                              const btCollisionObject& compound, const Child& child) {
    // As the compound algorithm sees a child: wrapped in the compound's wrapper, its
    // object the compound's, first of the pair; the result reads query then compound.
    const btCompoundShape& shape = CompoundOf(compound);
    const btCollisionShape& childShape = *shape.getChildShape(child.index);
    if (IsBox(childShape) && IsBox(*query.getCollisionShape()))
        return BoxesTouch(childShape, child.pose, *query.getCollisionShape(),
                          query.getWorldTransform());
    btCollisionObjectWrapper whole(nullptr, &shape, &compound, compound.getWorldTransform(), -1,
                                   -1);
    btCollisionObjectWrapper part(&whole, &childShape, &compound, child.pose,
                                  shape.getChildTransform(child.index), -1, child.index);
    btCollisionObjectWrapper asked(nullptr, query.getCollisionShape(), &query,
                                   query.getWorldTransform(), -1, -1);
    btDispatcher& dispatcher = *world.getDispatcher();
    btCollisionAlgorithm* algorithm =
        dispatcher.findAlgorithm(&part, &asked, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!algorithm)
        return false;
    AnyContact result(&asked, &part);
    result.setShapeIdentifiersB(-1, child.index);
    algorithm->processCollision(&part, &asked, world.getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return result.touched;
}

}  // namespace engine::physics_detail

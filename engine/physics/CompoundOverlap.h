#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::physics_detail {

// The children of a compound object that a query shape touches, without Bullet's
// compound algorithm: that one builds and clears state for every child on each
// query, which a wall of a thousand pieces pays for every neighbour it asks about.
// The compound's own AABB tree gives the few children near the query, and each is
// tested alone with the pair algorithm Bullet gives those two shapes, arranged as
// the compound algorithm arranges it, so the answer is the same.
class CompoundOverlap {
public:
    struct Child {
        int index;  // Bullet's child index
        btTransform pose;
        btVector3 min, max;  // world bounds
    };

    // Whether the object is a compound with an AABB tree to walk.
    static bool Walks(const btCollisionObject& object);
    // Children whose world bounds meet the query's; valid until the next call.
    const std::vector<Child>& Near(const btCollisionObject& query,
                                   const btCollisionObject& compound);
    // Whether the child's shape touches the query's: a contact no farther apart than 0.
    static bool Touches(btCollisionWorld& world, const btCollisionObject& query,
                        const btCollisionObject& compound, const Child& child);

private:
    btNodeStack stack_;
    std::vector<Child> near_;
};

}  // namespace engine::physics_detail

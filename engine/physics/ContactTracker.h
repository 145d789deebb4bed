#pragma once

// Inside the physics layer only: which pairs of colliders touch from one step
// to the next, and the OnCollisionEnter calls for the pairs that began. Pairs
// are of colliders, not bodies: a piece of a compound that starts touching a
// collider its body already touches through another piece is a new contact.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class btPersistentManifold;

namespace engine::physics_detail {

// Consecutive points of one manifold that belong to one pair of colliders.
struct ContactRun {
    uint64_t key;  // the colliders' instance ids, lower first
    uint32_t manifold;
    int begin, end;
};

class ContactTracker {
public:
    // Called after each step with the dispatcher's manifolds (their owners are
    // our actors); delivers once the scan is done, so receivers may change the scene.
    void Report(std::span<btPersistentManifold* const> manifolds);

private:
    void CollectRuns(std::span<btPersistentManifold* const> manifolds);

    std::vector<ContactRun> runs_;
    std::vector<uint64_t> touching_;  // sorted pair keys from the last step
    std::vector<uint64_t> touchingNext_;
};

}  // namespace engine::physics_detail

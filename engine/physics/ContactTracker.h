#pragma once

// Inside the physics layer only: which actor pairs touch from one step to the
// next, and the OnCollisionEnter calls for the pairs that began.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class btPersistentManifold;

namespace engine::physics_detail {

class ContactTracker {
public:
    // Called after each step with the dispatcher's manifolds (their owners are
    // our actors); delivers once the scan is done, so receivers may change the scene.
    void Report(std::span<btPersistentManifold* const> manifolds);

private:
    struct PairEntry {
        uint64_t key;
        size_t manifold;
    };
    std::vector<PairEntry> pairScratch_;
    std::vector<uint64_t> touching_;  // sorted pair keys from the last step
    std::vector<uint64_t> touchingNext_;
};

}  // namespace engine::physics_detail

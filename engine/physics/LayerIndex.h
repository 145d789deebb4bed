#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::physics_detail {

struct Actor;

// The actors in the world by the layers of their colliders (a compound counts on
// every layer one of its children is on), so that a query whose mask selects few
// of them can test those alone instead of walking every broadphase leaf it
// overlaps. Scene objects change layer without telling anyone: Refresh reads
// every collider's layer again.
class LayerIndex {
public:
    // After an actor entered or left the world, or lost a child in place.
    void Invalidate() { stale_ = true; }
    bool Stale() const { return stale_; }
    // Catches up with the actors in the world and with their colliders' layers now.
    void Refresh(std::span<const std::unique_ptr<Actor>> actors);
    // Actors on the mask's layers at the last refresh, once for each of those layers they are on.
    size_t Count(int mask) const;
    // Each actor on the mask's layers at the last refresh, once.
    std::span<Actor* const> Actors(int mask);

private:
    struct Entry {
        const SceneObject* owner;  // the collider's, whose layer is polled
        Actor* actor;
        int layer;
    };
    void Rebuild(std::span<const std::unique_ptr<Actor>> actors);
    void Bucket();

    std::vector<Entry> entries_;  // one per collider in the world, an actor's together
    std::array<std::vector<Actor*>, 32> byLayer_;
    std::vector<Actor*> merged_;
    uint32_t stamp_ = 0;
    bool stale_ = true;
    uint64_t seenLayerChanges_ = 0;
};

}  // namespace engine::physics_detail

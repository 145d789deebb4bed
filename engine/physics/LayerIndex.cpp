#include "engine/physics/LayerIndex.h"

#include <bit>

#include "engine/physics/PhysicsImpl.h"

namespace engine::physics_detail {

void LayerIndex::Refresh(std::span<const std::unique_ptr<Actor>> actors) {
    if (stale_) {
        Rebuild(actors);
        return;
    }
    // Objects say nothing to physics when they change layer; the count tells whether any did.
    if (seenLayerChanges_ == engine::SceneObject::LayerChanges())
        return;
    seenLayerChanges_ = engine::SceneObject::LayerChanges();
    bool moved = false;
    for (Entry& e : entries_) {
        int layer = e.owner->Layer();
        if (layer != e.layer) {
            e.layer = layer;
            moved = true;
        }
    }
    if (moved)
        Bucket();
}

void LayerIndex::Rebuild(std::span<const std::unique_ptr<Actor>> actors) {
    stale_ = false;
    seenLayerChanges_ = engine::SceneObject::LayerChanges();
    entries_.clear();
    for (const auto& a : actors) {
        if (!a->inWorld)
            continue;
        for (Collider* c : a->children)
            if (c)
                entries_.push_back({&c->Owner(), a.get(), c->Owner().Layer()});
    }
    Bucket();
}

void LayerIndex::Bucket() {
    for (auto& list : byLayer_) list.clear();
    for (const Entry& e : entries_) {
        // An actor's entries are together: one look back keeps it once per layer.
        auto& list = byLayer_[size_t(e.layer & 31)];
        if (list.empty() || list.back() != e.actor)
            list.push_back(e.actor);
    }
}

size_t LayerIndex::Count(int mask) const {
    size_t count = 0;
    for (auto bits = unsigned(mask); bits; bits &= bits - 1)
        count += byLayer_[size_t(std::countr_zero(bits))].size();
    return count;
}

std::span<Actor* const> LayerIndex::Actors(int mask) {
    auto bits = unsigned(mask);
    if (std::has_single_bit(bits))
        return byLayer_[size_t(std::countr_zero(bits))];
    // A compound on two of the layers is in both lists.
    if (++stamp_ == 0)
        ++stamp_;
    merged_.clear();
    for (; bits; bits &= bits - 1)
        for (Actor* a : byLayer_[size_t(std::countr_zero(bits))])
            if (a->indexStamp != stamp_) {
                a->indexStamp = stamp_;
                merged_.push_back(a);
            }
    return merged_;
}

}  // namespace engine::physics_detail

/*
 * Collects a castle's modules and seats, frames its colliders and switches its modules between
 * layers. Setup has to run first, because the layer switch and the removals work on the module
 * list it fills. SetupBounds instead searches the hierarchy for colliders, so it doesn't depend on
 * that list.
 */
#include "gameplay/castle/Castle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Bowsiege {

void Castle::Setup(int /*castleLevel*/) {
    // Both lists start afresh, so a second Setup lists each seat once.
    modules_.clear();
    spawnPoints_.clear();
    for (engine::Transform* child : GetTransform().Children())
        if (CastleModule* module = child->Owner().GetComponent<CastleModule>())
            modules_.emplace_back(module);
    // A copy: activating a module runs its hooks, which may remove modules.
    for (const engine::Ref<CastleModule>& ref : std::vector(modules_)) {
        // Null when an earlier module's hooks destroyed this one.
        CastleModule* module = ref.Get();
        if (!module)
            continue;
        module->Owner().SetActive(true);
        module->Setup();
        // Read after the module's Setup and appended in module order, which fixes the seat
        // numbers: if the first module has 2 seats, the second's first seat is number 2, counting
        // from 0.
        std::vector<CastleSpawnPointInfo> points = module->GetPoints();
        spawnPoints_.insert(spawnPoints_.end(), points.begin(), points.end());
    }
}

void Castle::SetupBounds() {
    bool first = true;
    for (engine::Collider* collider : Owner().GetComponentsInChildren<engine::Collider>()) {
        if (!collider->IsActiveAndEnabled())
            continue;
        if (first) {
            // The box starts as a point at the first active collider. Growing the default box
            // instead would draw the world origin into the frame.
            castleBounds_ = engine::Bounds(collider->GetTransform().Position(), engine::Vector3(0));
            first = false;
        }
        castleBounds_.Encapsulate(collider->GetBounds());
    }
    // Still true when no collider counted; the castle then gets a box of zero size at its own
    // position in place of stale bounds.
    if (first) {
        castleBounds_ = engine::Bounds(GetTransform().Position(), engine::Vector3(0));
        engine::Log::Error("Castle \"" + Owner().Name() +
                           "\" has no active collider to frame; its bounds are its position");
    }
}

void Castle::DisableArrowCollision(bool disable) {
    // Modules that arrows may hit again go to CASTLE_LAYER.
    int layer = disable ? IGNORE_RAYCAST_LAYER : CASTLE_LAYER;
    for (const engine::Ref<CastleModule>& module : modules_)
        if (module)
            module->SetLayer(layer);
}

void Castle::RemoveModule(const CastleModule& module) {
    // Matches by identity, and a module not in the list changes nothing. Its seats stay in
    // spawnPoints_, so the other seats keep their numbers.
    std::erase_if(modules_, [&](const engine::Ref<CastleModule>& m) { return m == &module; });
}

void Castle::RemoveModule(engine::SceneObject& module) {
    if (const CastleModule* m = module.GetComponent<CastleModule>())
        RemoveModule(*m);
}

}  // namespace Bowsiege

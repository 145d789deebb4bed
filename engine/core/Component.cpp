/*
 * Links components to the world through their owner. A change of the enabled flag is stored first
 * and then handed to the world to reconcile, while routines start and stop through the world's
 * scheduler. A copied component takes over the enabled flag but no owner, lifecycle state or
 * routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

World& Component::GetWorld() const { return owner_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner there is no world to tell, so the flag is just kept.
    if (owner_) owner_->GetWorld().ReconcileComponent(*this);
}

Behaviour::Behaviour() { behaviour_ = this; }

Behaviour::Behaviour(const Behaviour& other) : Component(other) { behaviour_ = this; }

Behaviour::~Behaviour() {
    // Owned routines may hold this behaviour; they die with it.
    for (auto& task : routines_)
        if (!task->done && !task->stopped) task->stopped = true;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!Owner().ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the scene object '" + Owner().Name() +
                     "' is inactive");
        return {};
    }
    auto task = GetWorld().Routines().Start(*this, std::move(routine));
    return RoutineHandle(task);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { GetWorld().Routines().Stop(*this, handle); }

void Behaviour::StopAllRoutines() {
    // Moved out first, so the loop walks its own list whatever stopping a task does to routines_.
    auto tasks = std::move(routines_);
    routines_.clear();
    for (auto& task : tasks) GetWorld().Routines().Stop(task);
}

}  // namespace engine

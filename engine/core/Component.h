#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class SceneObject;
class Transform;
class World;
struct Collision;

// Something attached to a scene object. The world calls the lifecycle hooks:
// Awake once when the object is first active in the hierarchy (even when the
// component is disabled), OnEnable/OnDisable whenever the component becomes
// enabled and active or stops being so, OnDestroy when it is removed.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledState_; }

    // Copies this component for Instantiate; see Cloneable.
    virtual std::unique_ptr<Component> Clone() const = 0;

    virtual void OnCollisionEnter(const Collision&) {}
    // After this object or one of its ancestors got a new parent.
    virtual void OnTransformParentChanged() {}
    virtual void OnParticleSystemStopped() {}
    virtual void OnApplicationPause(bool paused) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    friend class Behaviour;
    SceneObject* owner_ = nullptr;
    Behaviour* behaviour_ = nullptr;  // this, when it is a Behaviour
    bool enabled_ = true;
    bool awakened_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
};

// A component that takes part in the frame: Start, Update, LateUpdate,
// FixedUpdate, and routines.
class Behaviour : public Component {
public:
    Behaviour();
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    // Runs the routine at once up to its first wait. A routine stops when this
    // behaviour is destroyed or its object deactivated, not when it is disabled.
    RoutineHandle StartRoutine(Routine routine);
    // Only routines this behaviour started: another's is refused with an error.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}

private:
    friend class World;
    friend class RoutineScheduler;
    bool started_ = false;
    int updateSlot_ = -1;
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

// Gives a component class its Clone by copy construction: `class Unit : public
// Cloneable<Unit>`. References inside the copied tree are remapped afterwards.
template <class Self, class Base = Behaviour>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace engine

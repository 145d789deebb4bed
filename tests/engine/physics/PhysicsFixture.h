#pragma once

#include <functional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/HeadlessWorld.h"

namespace testing_support {

// Keeps every collision its object receives (copies: they outlive the callback).
class CollisionLog : public engine::Cloneable<CollisionLog, engine::Component> {
public:
    std::vector<engine::Collision> entered;
    std::function<void(const engine::Collision&)> onEnter;
    void OnCollisionEnter(const engine::Collision& c) override {
        entered.push_back(c);
        if (onEnter)
            onEnter(c);
    }
};

// A headless world with helpers for bodies and colliders; steps are the world's fixed steps.
class PhysicsFixture : public HeadlessWorld {
protected:
    engine::PhysicsWorld& physics = world.System<engine::PhysicsWorld>();

    engine::BoxCollider& Box(const std::string& name, const engine::Vector3& position,
                             const engine::Vector3& size = engine::Vector3(1),
                             engine::Transform* parent = nullptr, int layer = 0) {
        engine::SceneObject& o = Make(name, parent);
        o.SetLayer(layer);
        if (parent)
            o.GetTransform().SetLocalPosition(position);
        else
            o.GetTransform().SetPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    engine::Rigidbody& Body(engine::Collider& c, float mass = 1) {
        auto& rb = c.Owner().AddComponent<engine::Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
    // Runs frames until this many more fixed steps have run.
    void Steps(int n) {
        int64_t until = world.GetTimeState().physicsStepCount + n;
        while (world.GetTimeState().physicsStepCount < until) world.Frame();
    }
};

}  // namespace testing_support

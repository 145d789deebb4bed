#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/HeadlessWorld.h"

namespace testing_support {

// A headless world with helpers for bodies and colliders; steps are the world's fixed steps.
class PhysicsFixture : public HeadlessWorld {
protected:
    engine::PhysicsWorld& physics = world.System<engine::PhysicsWorld>();

    engine::BoxCollider& Box(const std::string& name, const engine::Vector3& position,
                             const engine::Vector3& size = engine::Vector3(1), engine::Transform* parent = nullptr,
                             int layer = 0) {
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
    // Runs this many fixed steps of the world's fixed step (frames of exactly one step).
    void Steps(int n) {
        float step = world.GetTimeState().fixedDeltaTime;
        for (int i = 0; i < n; ++i) {
            int64_t before = world.GetTimeState().physicsStepCount;
            while (world.GetTimeState().physicsStepCount == before) world.Frame();
        }
        (void)step;
    }
};

}  // namespace testing_support

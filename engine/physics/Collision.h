#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class SceneObject;

// One contact of a collision, seen from the receiving side.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};     // from the other collider towards this one
    float separation = 0;  // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter receives, from the receiving side, when two colliders
// start touching: the other collider and its body, the contacts of the two
// colliders, the impulse the solver applied to this side at them during the
// step, and the other side's velocity relative to this one before the step.
// Both colliders' objects and both bodies' objects receive it, once each; a
// body of many colliders hears of each of its colliders' contacts on its own.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    std::vector<ContactPoint> contacts;
    Vector3 impulse{0};
    Vector3 relativeVelocity{0};

    int ContactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(size_t(index)); }
    // The other rigid body's object, else the other collider's object; null once gone.
    SceneObject* GameObject() const;
};

}  // namespace engine

#include "gameplay/battle/RagdollContoller.h"

#include "engine/core/SceneObject.h"

namespace Bowsiege {

using namespace engine;

namespace {

// Zero for a vector too short to have a direction (a blow with no push).
Vector3 Direction(const Vector3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3(0);
}

}  // namespace

void RagdollContoller::OnEnable() {
    rigidbodies_.clear();
    const Rigidbody* own = Owner().GetComponent<Rigidbody>();
    for (Rigidbody* body : Owner().GetComponentsInChildren<Rigidbody>(true))
        if (body != own)
            rigidbodies_.emplace_back(body);
    animator_ = Owner().GetComponentInChildren<Animator>(true);
    EnableRagdoll(false);
}

void RagdollContoller::EnableRagdoll(bool enabled) {
    for (Ref<Rigidbody>& body : rigidbodies_)
        if (body)
            body->SetIsKinematic(!enabled);
    if (animator_)
        animator_->SetEnabled(!enabled);
}

void RagdollContoller::Push(const Transform*, const DamageInfo& info) {
    const Vector3& force = info.force;
    float strength = glm::length(force);
    for (Ref<Rigidbody>& body : rigidbodies_) {
        if (!body)
            continue;
        // Against the local centre of mass, as the physics engine reports it.
        Vector3 r = info.point - body->CenterOfMass();
        body->SetAngularVelocity(glm::cross(Direction(force), Direction(r)) * strength);
        body->AddForce(force, ForceMode::Impulse);
    }
}

}  // namespace Bowsiege

/*
 * Flies an arrow along a path and settles what happens when it strikes. Each MoveThroughPath call
 * moves the arrow, casts a ray over the stretch covered and, on a hit, deals the damage, runs the
 * reaction for the surface's material and raises OnHit last. An arrow that rides along stores its
 * pose relative to the target in Attach; LateUpdate rebuilds the world pose from it and adds the
 * swing that Wobble leaves in wiggleRotation_. Nothing here remembers a hit, so the caller must
 * stop stepping the arrow after OnHit.
 */
#include "gameplay/battle/Arrow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/IDamagable.h"
#include "gameplay/battle/ProjectilePath.h"
#include "gameplay/battle/Unit.h"

namespace Bowsiege {

using namespace engine;

namespace {

const char* InteractionName(ArrowInteractions interaction) {
    switch (interaction) {
        case ArrowInteractions::Pierce:
            return "Pierce";
        case ArrowInteractions::Bounce:
            return "Bounce";
        case ArrowInteractions::PierceAndAttach:
            return "PierceAndAttach";
        case ArrowInteractions::Destroy:
            return "Destroy";
    }
    return "Pierce";
}

}  // namespace

void Arrow::Awake() {
    // The first step's ray is measured from here, so the arrow should wake at the start of its
    // path; otherwise that step also sweeps the gap between the two.
    targetPosition_ = GetTransform().Position();
    BuildInteractions();
}

void Arrow::BuildInteractions() {
    interactionsDict_.clear();
    for (const ArrowInteractionSetting& setting : interactions) {
        const PhysicsMaterial* material = setting.material.Get();
        if (!material)
            continue;
        // emplace leaves an existing entry alone, so on a duplicate `it` points at the first
        // reaction.
        auto [it, added] =
            interactionsDict_.emplace(material->GetInstanceID(), setting.arrowInteractions);
        // Two reactions to one surface cannot both hold; keep the arrow flying on the first.
        if (!added)
            Log::Error("Arrow \"" + Owner().Name() + "\" lists the physics material \"" +
                       material->Name() + "\" twice in its interactions; the first (" +
                       InteractionName(it->second) +
                       ") is kept. Remove the other entry from the arrow's interactions in "
                       "content/arrows.json");
    }
}

ArrowInteractions Arrow::InteractionFor(const PhysicsMaterial* material) const {
    if (!material)
        return ArrowInteractions::Pierce;
    auto it = interactionsDict_.find(material->GetInstanceID());
    return it == interactionsDict_.end() ? ArrowInteractions::Pierce : it->second;
}

void Arrow::SetTeam(int team) {
    team_ = team;
    // Any team other than 0 or 1 keeps the material already shown.
    const MaterialPtr& look = team == 0 ? playerMaterial : team == 1 ? aiMaterial : nullptr;
    if (look && meshRenderer)
        meshRenderer->SetSharedMaterial(look);
}

void Arrow::MoveThroughPath(const ProjectilePath& path, float dt, float flightTime) {
    pathTime_ += dt;
    Vector3 p = path.Evaluate(pathTime_);
    Step step;
    step.last = targetPosition_;
    targetPosition_ = p;
    step.d = p - step.last;

    Transform& transform = GetTransform();
    float travelled = glm::length(step.d);
    // A step that did not move keeps the arrow's heading.
    if (travelled > 0)
        transform.SetPositionAndRotation(p, math::LookRotation(step.d));
    else
        transform.SetPosition(p);

    // A flight time of zero counts as finished, which avoids dividing by it. The square root holds
    // the trail visible for longer: three quarters of the way along, alpha is still 0.5.
    float progress = flightTime > 0 ? std::min(pathTime_ / flightTime, 1.0f) : 1.0f;
    SetTrailAlpha(std::sqrt(1 - progress));

    // Without movement there is no direction to cast in, and the division below would be by zero.
    if (travelled == 0)
        return;
    const float L = arrowLength;
    // The ray starts one arrow length behind the previous position and stops 0.3 lengths short of
    // the new one. With length 1 and a step of 2, it runs 2.7 units, from 1 behind the old
    // position to 1.7 beyond it.
    Vector3 origin = step.last - step.d / travelled * L;
    if (!Physics::Raycast(origin, step.d, step.hit, travelled + 0.7f * L, hitMask))
        return;

    step.randomSink = Random::Range(-L, -0.5f * L);
    // Damage comes before the reaction, which may destroy the arrow.
    Unit* unit = DamageStruck(step.hit);
    if (unit)
        step.coneAngle = UNIT_CONE_ANGLE;
    React(step);
    SetTrailAlpha(0);
    OnHit.Raise(ArrowHitInfo{step.hit.point, unit});
}

Unit* Arrow::DamageStruck(const RaycastHit& hit) {
    SceneObject& struck = hit.collider->Owner();
    DamageInfo info;
    info.damage = damage_;
    info.transform = &hit.collider->GetTransform();
    info.force = GetTransform().Forward() * hitForce;
    info.point = hit.point;
    // One blow reaches each damageable component in the struck object and its children, with the
    // same full damage.
    auto damagables = struck.GetComponentsInChildren<IDamagable>();
    for (IDamagable* damagable : damagables) damagable->Damage(info);
    // The struck unit is known only when something under the collider was damageable.
    return damagables.empty() ? nullptr : struck.GetComponentInParent<Unit>();
}

void Arrow::React(const Step& step) {
    switch (InteractionFor(step.hit.collider->SharedMaterial())) {
        case ArrowInteractions::Pierce:
            Sink(step, false);
            break;
        case ArrowInteractions::PierceAndAttach:
            Sink(step, true);
            break;
        case ArrowInteractions::Bounce:
            Bounce(step);
            break;
        case ArrowInteractions::Destroy:
            engine::Destroy(Owner());
            break;
    }
}

void Arrow::Sink(const Step& step, bool attach) {
    Transform& transform = GetTransform();
    Vector3 direction = glm::normalize(step.d);
    // The stored value is negative, so this gives a depth between half and one whole arrow length.
    float depth = std::abs(step.randomSink);
    // Searches one unit beyond both ends of the last step, so a step of 3 casts 5 units.
    int found = Physics::RaycastNonAlloc(step.last - direction, direction, ragdollHits_,
                                         glm::length(step.d) + 2, ragdollMask);
    if (found > 0) {
        const RaycastHit& bone = ragdollHits_[0];
        // The position is set before Attach, which records the pose as it stands at that moment.
        transform.SetPosition(bone.point + transform.Forward() * depth);
        Attach(*bone.GetTransform());
    } else {
        Transform& struck = *step.hit.GetTransform();
        // The ray passed a unit without touching a bone.
        if (struck.Owner().GetComponentInParent<Unit>())
            engine::Destroy(Owner());
        if (attach)
            Attach(struck);
        transform.SetPosition(step.hit.point + transform.Forward() * depth);
    }
    StartRoutine(Wobble(step.coneAngle));
}

void Arrow::Bounce(const Step& step) {
    if (bounceCollider)
        bounceCollider->SetEnabled(true);
    auto& body = Owner().AddComponent<Rigidbody>();
    body.SetMaxAngularVelocity(BOUNCE_MAX_ANGULAR_VELOCITY);
    // The axis lies across both the flight and the surface normal. A head-on hit makes it zero, so
    // such a bounce gets no spin.
    Vector3 axis = glm::cross(glm::normalize(step.d), step.hit.normal);
    Vector3 torque = axis * Random::Range(-torqueRange, torqueRange);
    Vector3 local = GetTransform().InverseTransformDirection(torque);
    // Local z runs along the flight direction, so leaving it out keeps the arrow from rolling
    // about its own shaft.
    body.AddRelativeTorque(Vector3(local.x, local.y, 0), ForceMode::VelocityChange);
    body.AddForce(-BOUNCE_SPEED * step.hit.normal, ForceMode::VelocityChange);
}

void Arrow::Attach(Transform& target) {
    Transform& transform = GetTransform();
    Quaternion inverse = glm::inverse(target.Rotation());
    attachedTransform_ = &target;
    // Undoing the target's rotation puts the offset in its frame; scale is not considered. An
    // offset of (1, 0, 0) from an unrotated target becomes (-1, 0, 0) once that target has turned
    // 180 degrees about y.
    attachedPosition_ = inverse * (transform.Position() - target.Position());
    attachedRotation_ = inverse * transform.Rotation();
}

void Arrow::LateUpdate() {
    // Empty for an arrow that never attached and once the target is destroyed; the arrow is then
    // no longer carried.
    Transform* target = attachedTransform_.Get();
    if (!target)
        return;
    Quaternion rotation = target->Rotation();
    GetTransform().SetPositionAndRotation(target->Position() + rotation * attachedPosition_,
                                          rotation * attachedRotation_ * wiggleRotation_);
}

void Arrow::DestroyArrow() {
    engine::Destroy(Owner());
}

void Arrow::SetTrailAlpha(float alpha) {
    if (trail)
        trail->GetMaterial().SetFloat("Alpha", alpha);
}

Routine Arrow::Wobble(float coneAngle) {
    Transform& transform = GetTransform();
    float t = 0;
    float tiltX = Random::Range(-coneAngle, coneAngle);
    float tiltZ = Random::Range(-coneAngle, coneAngle);
    Vector3 initialDirection = math::Euler(tiltX, 0, tiltZ) * transform.Forward();
    // Starts each arrow at a different place in the noise, so that arrows landing together do not
    // swing in step.
    float randomOffset = Random::Range(0.0f, 100.0f);
    while (t < 1) {
        t += Time::DeltaTime() / WOBBLE_TIME;
        float n = randomOffset + t * NOISE_SPEED;
        float a = PerlinNoise(n, n + 2);
        float b = PerlinNoise(n + 2, n + 3);
        // Noise from 0 to 1 is mapped to -1 to 1, scaled by the angle and faded by the time left.
        // Halfway through, a noise value of 1 gives 0.5 * 0.5 * 2 * 50 = 25 degrees.
        wiggleRotation_ = math::Euler((1 - t) * (a - 0.5f) * 2 * NOISE_ANGLE, 0,
                                      (1 - t) * NOISE_ANGLE * (b - 0.5f) * 2);
        // For an attached arrow LateUpdate replaces this rotation and takes only the swing; for
        // one that is not attached, this line does the turning.
        transform.SetRotation(wiggleRotation_ * math::LookRotation(initialDirection));
        co_await EndOfFrame();
    }
}

}  // namespace Bowsiege

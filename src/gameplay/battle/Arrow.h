#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/ArrowInteractions.h"

namespace Bowsiege {

class ProjectilePath;
class Unit;

// What an arrow reports once it has handled a hit.
struct ArrowHitInfo {
    // Where the flight ray met the surface.
    engine::Vector3 hitPoint{0};
    // The struck unit; empty when the struck collider had nothing damageable or no unit.
    engine::Ref<Unit> unit;
};

// An arrow in flight. Its volley moves it along a path once a frame; after each
// step it casts a ray back along the stretch it travelled, and on the first hit
// it damages what it struck, sinks in, rides along, bounces off or vanishes by
// the struck surface's physics material, then raises OnHit.
class Arrow final : public engine::Cloneable<Arrow> {
public:
    static constexpr int RAGDOLL_HITS = 3;
    static constexpr float NOISE_SPEED = 5;
    static constexpr float NOISE_ANGLE = 50;
    // Seconds the wobble of a stuck arrow lasts.
    static constexpr float WOBBLE_TIME = 0.4f;
    static constexpr float CONE_ANGLE = 20;
    // The wobble's cone when the arrow struck a unit.
    static constexpr float UNIT_CONE_ANGLE = 45;
    // Units per second a bouncing arrow is sent into the surface.
    static constexpr float BOUNCE_SPEED = 5;
    // Radians per second.
    static constexpr float BOUNCE_MAX_ANGULAR_VELOCITY = 360;

    // Layers that stop the arrow.
    int hitMask = ARROW_HIT_MASK;
    // Layers of ragdoll bones, searched for the bone to stick in.
    int ragdollMask = RAGDOLL_MASK;
    float hitDamage = 5;
    // World units, tip to nock.
    float arrowLength = 1;
    float cameraShake = 1;
    float hitForce = 10;
    std::vector<ArrowInteractionSetting> interactions;
    // Its material's "Alpha" fades the trail out along the flight.
    engine::Ref<engine::TrailRenderer> trail;
    // Degrees per second: the bound of the random spin of a bounce.
    float torqueRange = 45;
    // Local forward offset of the first child while a unit holds the arrow on its bow.
    float offset = 0;
    engine::MaterialPtr playerMaterial;
    engine::MaterialPtr aiMaterial;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // The shape the arrow falls with once it bounces; kept off while it flies or
    // sticks, so that it never pushes what it is stuck in. May be empty.
    engine::Ref<engine::Collider> bounceCollider;

    float Damage() const { return damage_; }
    void SetDamage(float damage) { damage_ = damage; }
    // Turn changes the arrow has lain in the scene; the level counts them.
    int Turns() const { return turns_; }
    void SetTurns(int turns) { turns_ = turns; }
    int Team() const { return team_; }
    // Also shows the side's material when the arrow has one.
    void SetTeam(int team);
    float BaseDamage() const { return hitDamage; }
    float ArrowLenght() const { return arrowLength; }
    float CameraShake() const { return cameraShake; }
    float Offset() const { return offset; }

    // Advances dt seconds of path time along `path` and handles a hit on the way.
    // flightTime only drives the trail's fade.
    void MoveThroughPath(const ProjectilePath& path, float dt, float flightTime);
    // Rides along with `target` from now on, keeping the present pose relative to it.
    void Attach(engine::Transform& target);
    void DestroyArrow();

    // The reaction to a surface: Pierce for no material or one not listed.
    ArrowInteractions InteractionFor(const engine::PhysicsMaterial* material) const;

    float PathTime() const { return pathTime_; }
    const engine::Vector3& TargetPosition() const { return targetPosition_; }
    engine::Transform* AttachedTransform() const { return attachedTransform_.Get(); }
    const engine::Quaternion& WiggleRotation() const { return wiggleRotation_; }

    // Raised once, after a hit has been handled.
    engine::Event<const ArrowHitInfo&> OnHit;

protected:
    void Awake() override;
    // Riding along, after every per-frame update.
    void LateUpdate() override;

private:
    struct Step {
        engine::Vector3 last{0};
        engine::Vector3 d{0};
        engine::RaycastHit hit;
        float randomSink = 0;
        float coneAngle = CONE_ANGLE;
    };

    void BuildInteractions();
    // Damages everything damageable under the struck collider; returns the struck unit.
    Unit* DamageStruck(const engine::RaycastHit& hit);
    void React(const Step& step);
    void Sink(const Step& step, bool attach);
    void Bounce(const Step& step);
    void SetTrailAlpha(float alpha);
    engine::Routine Wobble(float coneAngle);

    float damage_ = 0;
    int turns_ = 0;
    int team_ = 0;
    float pathTime_ = 0;
    engine::Vector3 targetPosition_{0};
    std::array<engine::RaycastHit, RAGDOLL_HITS> ragdollHits_{};
    engine::Ref<engine::Transform> attachedTransform_;
    engine::Vector3 attachedPosition_{0};
    engine::Quaternion attachedRotation_ = engine::math::Identity();
    engine::Quaternion wiggleRotation_ = engine::math::Identity();
    // Keyed by the material's instance id, which never dangles.
    std::unordered_map<engine::InstanceId, ArrowInteractions> interactionsDict_;
};

}  // namespace Bowsiege

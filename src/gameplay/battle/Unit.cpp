/*
 * Runs a bowman from seating to death. Setup comes first, since it caches the components, health
 * and seat that the rest relies on. SetAim stores a pose that LateUpdate applies, Aiming shows an
 * arrow in the hand, and Shoot creates a separate one from the same template. Hits and falls both
 * go through Damage, which starts the ragdoll and the colour fade when health runs out.
 */
#include "gameplay/battle/Unit.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/Tweens.h"
#include "gameplay/battle/RagdollContoller.h"

namespace Bowsiege {

using namespace engine;

void Unit::Setup() {
    if (team_ == 1 && bow && rightHand) {
        bow->SetParent(rightHand.Get(), false);
        mirrored_ = true;
        OnChangeRotation.Raise();
    }
    // The other team's bow has moved to the right hand, so its arrow is held in the left.
    currentHand_ = team_ == 0 ? rightHand : leftHand;
    SceneObject& self = Owner();
    body_ = self.GetComponent<Rigidbody>();
    capsuleCollider_ = self.GetComponent<CapsuleCollider>();
    stats_ = self.GetComponent<UnitStats>();
    collider_ = self.GetComponent<Collider>();
    // Overriding stats replace the unit's own health; otherwise they scale it, so health 10 with a
    // multiplier of 1.5 gives 15.
    currentHealth_ = stats_ && stats_->Overriden()
                         ? stats_->Health()
                         : health * (stats_ ? stats_->HealthMultiplier() : 1.0f);
    ResetStartPos();
}

float Unit::GetArrowDamage() const {
    if (stats_ && stats_->Overriden())
        return stats_->Damage();
    // Reads the ordinary arrow even while a special one is waiting.
    return arrowPrefab->BaseDamage() * (stats_ ? stats_->DamageMultiplier() : 1.0f);
}

float Unit::Height() const {
    return capsuleCollider_ ? capsuleCollider_->Height() : 0;
}

// Measured in the module's frame, a seat stays the same when the castle module moves, so riding
// along with it does not count as a fall.
Vector3 Unit::SeatPosition() const {
    Vector3 position = GetTransform().Position();
    return moduleTransform_ ? moduleTransform_->InverseTransformPoint(position) : position;
}

void Unit::ResetStartPos() {
    startPos_ = SeatPosition();
}

void Unit::Damage(const DamageInfo& info) {
    // A dead unit ignores further hits, so the death sequence and OnDead run once.
    if (currentHealth_ <= 0)
        return;
    currentHealth_ -= info.damage;
    if (currentHealth_ <= 0) {
        StartRoutine(Ragdoll(info));
        EnableCollider(false);
        OnDead.Raise();
        FadeToDead();
    }
    OnTakeDamage.Raise();
}

void Unit::FadeToDead() {
    if (meshRenderers.empty() || !meshRenderers.front() || !meshRenderers.front()->SharedMaterial())
        return;
    // One copy for the whole body, so that its segments fade together and no other unit does.
    auto faded = std::make_shared<Material>(*meshRenderers.front()->SharedMaterial());
    for (auto& renderer : meshRenderers)
        if (renderer)
            renderer->SetSharedMaterial(faded);
    TweenMaterialColor(*faded, "_MainColor", DEAD_MAIN_COLOR, colorDuration);
    TweenMaterialColor(*faded, "_ShadowColor", DEAD_SHADOW_COLOR, colorDuration);
}

// The info is taken by value because the routine outlives the call, and FixedUpdate passes a
// temporary.
Routine Unit::Ragdoll(DamageInfo info) {
    co_await WaitSeconds(ragdollBlendTime);
    RagdollContoller* ragdoll = Owner().GetComponent<RagdollContoller>();
    if (ragdoll)
        ragdoll->EnableRagdoll(true);
    // The bones have just left kinematic mode; the push waits for a physics step so that it acts
    // on moving bodies.
    co_await NextPhysicsStep();
    if (ragdoll)
        ragdoll->Push(info.transform.Get(), info);
    engine::Destroy(*this);
}

void Unit::FixedUpdate() {
    // The blow has no force, so the ragdoll drops without a push.
    if (glm::distance(startPos_, SeatPosition()) > fallDistance)
        Damage(DamageInfo{float(damageKill), nullptr, Vector3(0), Vector3(0)});
    Transform* module = moduleTransform_.Get();
    if (module && module->HasChanged() && body_) {
        body_->SetVelocity(Vector3(0));
        // startPos_ is in the module's frame, so this carries the unit to where its seat is now.
        body_->MovePosition(module->TransformPoint(startPos_));
    }
}

void Unit::LateUpdate() {
    if (spineBone)
        spineBone->SetLocalEulerAngles(aimAngle_);
    if (Arrow* arrow = aimArrow_.Get())
        LookAtBow(*arrow);
}

void Unit::LookAtBow(Arrow& arrow) const {
    Transform* hand = currentHand_.Get();
    Transform* rest = childBow_.Get();
    if (hand && rest)
        arrow.GetTransform().SetRotation(math::LookRotation(rest->Position() - hand->Position()));
}

void Unit::SetAim(float angle, float power) {
    // OnStartAim is raised once per draw; Shoot clears the flag for the next.
    if (!aim_) {
        aim_ = true;
        OnStartAim.Raise();
    }
    OnUpdateAim.Raise(power);
    Vector3 euler = spineBone ? spineBone->LocalEulerAngles() : Vector3(0);
    // Only z carries the aim: an angle of 30 gives -30 for team 0 and 30 for the other team, whose
    // x and y are negated as well.
    aimAngle_ = team_ == 0 ? Vector3(euler.x, euler.y, -angle) : Vector3(-euler.x, -euler.y, angle);
}

const Arrow& Unit::ArrowTemplate() const {
    return specialArrow_ ? *specialArrow_ : *arrowPrefab;
}

Arrow& Unit::Aiming() {
    const Arrow& source = ArrowTemplate();
    Arrow& arrow = GetWorld().Instantiate(source, currentHand_.Get(), false);
    arrow.GetTransform().SetLocalPosition(Vector3(0));
    aimArrow_ = &arrow;
    childBow_ = bow && bow->ChildCount() > 0 ? &bow->GetChild(0) : nullptr;
    Transform& self = arrow.GetTransform();
    childArrow_ = self.ChildCount() > 0 ? &self.GetChild(0) : nullptr;
    if (childArrow_)
        childArrow_->SetLocalPosition(Vector3(0, 0, source.Offset()));
    // Needs currentHand_ and childBow_ set; turning the arrow now avoids waiting for LateUpdate.
    LookAtBow(arrow);
    arrow.SetTeam(team_);
    return arrow;
}

Arrow& Unit::Shoot() {
    const Arrow& source = ArrowTemplate();
    aim_ = false;
    OnShoot.Raise();
    Arrow& arrow = GetWorld().Instantiate(source, bow->Position(), math::Identity());
    // Same rule as GetArrowDamage, but based on the arrow really shot: a special one with base
    // damage 4 and multiplier 1.5 deals 6.
    arrow.SetDamage(stats_ && stats_->Overriden()
                        ? stats_->Damage()
                        : arrow.BaseDamage() * (stats_ ? stats_->DamageMultiplier() : 1.0f));
    // Cleared only after the shot is made, so Aiming and Shoot share one special template.
    specialArrow_ = nullptr;
    arrow.SetTeam(team_);
    return arrow;
}

void Unit::EnableCollider(bool enable) {
    if (!collider_ || !body_)
        return;
    collider_->SetEnabled(enable);
    body_->SetIsKinematic(!enable);
}

void Unit::SetSpecialArrow(Arrow* arrow) {
    specialArrow_ = arrow;
    if (ParticleSystem* vfx = abilityVfx.Get()) {
        vfx->GetTransform().SetPosition(GetTransform().Position());
        vfx->Play(true);
    }
    PunchScale(GetTransform(), Vector3(0.2f), 0.3f, 2, 1);
}

void Unit::SetMaterial(MaterialPtr material) {
    for (auto& renderer : meshRenderers)
        if (renderer)
            renderer->SetSharedMaterial(material);
}

}  // namespace Bowsiege

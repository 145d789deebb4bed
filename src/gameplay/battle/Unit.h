#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "gameplay/IBarrageTargetable.h"
#include "gameplay/IDamagable.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/UnitStats.h"

namespace Bowsiege {

// One bowman on a castle: its health, its death into a ragdoll, its aim (the
// spine bent to the angle, an arrow held on the bow) and its shot.
class Unit final : public engine::Cloneable<Unit>, public IDamagable, public IBarrageTargetable {
public:
    // The body's colours once dead.
    static inline const engine::Color DEAD_MAIN_COLOR{0.6f, 0.6f, 0.6f, 1};
    static inline const engine::Color DEAD_SHADOW_COLOR{0.5f, 0.5f, 0.7f, 1};

    // The Arrow on a template.
    engine::Ref<Arrow> arrowPrefab;
    // Played when a special arrow is given.
    engine::Ref<engine::ParticleSystem> abilityVfx;
    float health = 10;
    // The body's renderers: the bowman is built of segments sharing one material.
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    engine::Ref<engine::Transform> spineBone;
    // Arrows are loosed from its position; its first child is where the arrow rests.
    engine::Ref<engine::Transform> bow;
    engine::Ref<engine::Transform> rightHand;
    engine::Ref<engine::Transform> leftHand;
    // Seconds from death to the ragdoll.
    float ragdollBlendTime = 0.1f;
    // World units from the seat that kill the unit.
    float fallDistance = 2;
    // Seconds of the death colour fade.
    float colorDuration = 0.5f;
    // Damage the unit deals itself when pushed too far from its seat.
    int damageKill = 999;

    // After the side has set Team, the level and the module.
    void Setup();
    float GetArrowDamage() const;
    void Damage(const DamageInfo& info) override;
    void ResetStartPos();
    // power 0..1.
    void SetAim(float angle, float power);
    // Puts an arrow on the bow for display and returns it.
    Arrow& Aiming();
    // Creates the real arrow at the bow and returns it.
    Arrow& Shoot();
    void EnableCollider(bool enable);
    // The next Aiming and Shoot use this arrow template, once.
    void SetSpecialArrow(Arrow* arrow);
    void SetMaterial(engine::MaterialPtr material);

    float Health() const override { return currentHealth_; }
    // The capsule's height.
    float Height() const override;
    float HitChance() const override { return 1; }
    int Team() const override { return team_; }
    void SetTeam(int team) { team_ = team; }
    // The castle module the unit stands on, or null.
    engine::Transform* ModuleTransform() const { return moduleTransform_.Get(); }
    void SetModuleTransform(engine::Transform* module) { moduleTransform_ = module; }

    const engine::Vector3& AimAngle() const { return aimAngle_; }
    engine::Transform* CurrentHand() const { return currentHand_.Get(); }
    Arrow* AimArrow() const { return aimArrow_.Get(); }
    Arrow* SpecialArrow() const { return specialArrow_.Get(); }
    bool IsAiming() const { return aim_; }
    // Setup turned the unit round for the enemy side (OnChangeRotation was raised).
    bool Mirrored() const { return mirrored_; }
    const engine::Vector3& StartPos() const { return startPos_; }

    engine::Event<> OnStartAim;
    // The draw, 0..1.
    engine::Event<float> OnUpdateAim;
    engine::Event<> OnShoot;
    engine::Event<> OnDead;
    engine::Event<> OnTakeDamage;
    // The enemy's units are mirrored.
    engine::Event<> OnChangeRotation;

protected:
    // The seat watch.
    void FixedUpdate() override;
    // The spine and the held arrow, over the animation.
    void LateUpdate() override;

private:
    // The current position, in the module's frame when there is one.
    engine::Vector3 SeatPosition() const;
    const Arrow& ArrowTemplate() const;
    void LookAtBow(Arrow& arrow) const;
    void FadeToDead();
    engine::Routine Ragdoll(DamageInfo info);

    int team_ = 0;
    engine::Ref<engine::Transform> moduleTransform_;
    engine::Ref<Arrow> specialArrow_;
    engine::Ref<engine::CapsuleCollider> capsuleCollider_;
    engine::Ref<engine::Collider> collider_;
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<UnitStats> stats_;
    engine::Ref<engine::Transform> currentHand_;
    engine::Ref<Arrow> aimArrow_;
    engine::Ref<engine::Transform> childBow_;
    engine::Ref<engine::Transform> childArrow_;
    engine::Vector3 startPos_{0};
    float currentHealth_ = 0;
    engine::Vector3 aimAngle_{0};
    bool aim_ = false;
    bool mirrored_ = false;
};

}  // namespace Bowsiege

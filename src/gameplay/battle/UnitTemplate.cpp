#include "gameplay/battle/UnitTemplate.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/RagdollContoller.h"
#include "gameplay/battle/UnitAnimations.h"
#include "gameplay/battle/UnitStats.h"

namespace Bowsiege {

using namespace engine;

namespace {

// The model is built facing +x; units face +z, as the clips and the seats expect.
void FaceForward(Transform& hips) {
    hips.SetLocalRotation(math::AngleAxis(-90, math::UP) * hips.LocalRotation());
}

// The aim bends a joint whose rest is zero, so that the unit can force its
// Euler angles every frame. It is put between the hips and the spine in the
// spine's turned frame: a bend of -angle about its z then lifts the bow.
Transform& AddSpineBend(World& world, Transform& hips, Transform& spine) {
    SceneObject& waist = world.CreateObject("Waist", &hips);
    waist.SetLayer(RAGDOLL_LAYER);
    waist.GetTransform().SetLocalPosition(spine.LocalPosition());
    waist.GetTransform().SetLocalRotation(spine.LocalRotation());
    SceneObject& bend = world.CreateObject("Spine Bend", &waist.GetTransform());
    bend.SetLayer(RAGDOLL_LAYER);
    spine.SetParent(&bend.GetTransform(), true);
    return bend.GetTransform();
}

}  // namespace

Unit& BuildUnitTemplate(World& world, const BowmanLook& look, const BowmanPhysics& physics,
                        Arrow& arrowTemplate, const UnitSettings& settings, std::string name,
                        const BowmanMotion& motion) {
    BowmanPhysics layered = physics;
    layered.unitLayer = DAMAGEABLE_LAYER;
    layered.ragdollLayer = RAGDOLL_LAYER;
    // The hit capsule stands inside the bones.
    Physics::IgnoreLayerCollision(DAMAGEABLE_LAYER, RAGDOLL_LAYER);
    BowmanParts parts = BuildBowman(world, look, layered, std::move(name));
    SceneObject& root = *parts.root;
    FaceForward(*parts.hips);
    Transform& spineBend = AddSpineBend(world, *parts.hips, *parts.spine);

    auto& stats = root.AddComponent<UnitStats>();
    stats.damagePerLevel = settings.damagePerLevel;
    stats.healthPerLevel = settings.healthPerLevel;
    auto& animator = root.AddComponent<Animator>(MakeBowmanController({}, motion));

    auto& unit = root.AddComponent<Unit>();
    unit.arrowPrefab = &arrowTemplate;
    unit.health = settings.health;
    unit.ragdollBlendTime = settings.ragdollBlendTime;
    unit.fallDistance = settings.fallDistance;
    unit.colorDuration = settings.colorDuration;
    unit.meshRenderers = parts.renderers;
    unit.spineBone = &spineBend;
    unit.bow = parts.bow;
    unit.rightHand = parts.rightHand;
    unit.leftHand = parts.leftHand;

    auto& animations = root.AddComponent<UnitAnimations>();
    animations.animator = &animator;
    animations.unit = &unit;
    root.AddComponent<RagdollContoller>();
    return unit;
}

}  // namespace Bowsiege

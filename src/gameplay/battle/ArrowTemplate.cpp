/*
 * Turns a built arrow model into a ready Arrow: the whole hierarchy goes onto the arrow layer,
 * then the root gains a disabled bounce capsule and an Arrow that receives the settings. The side
 * materials and the trail are made on the way, each only when its inputs are present. The second
 * overload builds the model first and then takes the same route.
 */
#include "gameplay/battle/ArrowTemplate.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"

namespace Bowsiege {

using namespace engine;

namespace {

void SetLayerBelow(Transform& transform, int layer) {
    transform.Owner().SetLayer(layer);
    for (Transform* child : transform.Children()) SetLayerBelow(*child, layer);
}

// Copies the model's material instead of tinting it, so a side's colour never reaches the material
// the model itself uses. Null when the settings give no colour or the model has no material.
MaterialPtr SideMaterial(const ArrowParts& parts, const std::optional<Color>& color,
                         const char* side) {
    if (!color || !parts.material)
        return nullptr;
    auto material = std::make_shared<Material>(*parts.material);
    material->SetName(parts.material->Name() + " " + side);
    material->SetMainColor(*color);
    return material;
}

TrailRenderer& AddTrail(Transform& at, const ArrowSettings& settings) {
    auto& trail = at.Owner().AddComponent<TrailRenderer>();
    trail.SetTime(settings.trailTime);
    trail.SetStartWidth(settings.trailWidth);
    trail.SetEndWidth(0);
    trail.SetStartColor(settings.trailColor);
    // Only alpha drops to zero; the hue stays, so the tail fades out while it narrows.
    Color tail = settings.trailColor;
    tail.w = 0;
    trail.SetEndColor(tail);
    auto material = std::make_shared<Material>(at.Owner().Name() + " Trail", ShaderKind::Unlit);
    material->SetBlend(BlendMode::Transparent);
    material->SetFloat("Alpha", 1);
    trail.SetSharedMaterial(material);
    return trail;
}

}  // namespace

Arrow& BuildArrowTemplate(World& world, const ArrowParts& parts, const ArrowSettings& settings) {
    SceneObject& root = *parts.root;
    SetLayerBelow(root.GetTransform(), ARROW_LAYER);

    // Along the shaft, from the tip back; off until the arrow bounces.
    auto& shape = root.AddComponent<CapsuleCollider>();
    shape.SetDirection(2);
    shape.SetRadius(settings.bounceRadius);
    // Never shorter than the two round ends together: length 0.05 with radius 0.04 gives 0.08.
    shape.SetHeight(std::max(settings.arrowLength, 2 * settings.bounceRadius));
    shape.SetCenter({0, 0, -settings.arrowLength * 0.5f});
    shape.SetEnabled(false);

    auto& arrow = root.AddComponent<Arrow>();
    arrow.hitMask = settings.hitMask;
    arrow.ragdollMask = settings.ragdollMask;
    arrow.hitDamage = settings.hitDamage;
    arrow.arrowLength = settings.arrowLength;
    arrow.cameraShake = settings.cameraShake;
    arrow.hitForce = settings.hitForce;
    arrow.torqueRange = settings.torqueRange;
    arrow.offset = settings.offset;
    arrow.interactions = settings.interactions;
    arrow.meshRenderer = parts.renderer;
    arrow.bounceCollider = &shape;
    arrow.playerMaterial = SideMaterial(parts, settings.playerColor, "Player");
    arrow.aiMaterial = SideMaterial(parts, settings.aiColor, "Enemy");
    if (parts.trail)
        arrow.trail = &AddTrail(*parts.trail, settings);
    return arrow;
}

Arrow& BuildArrowTemplate(World& world, const ArrowLook& look, const ArrowSettings& settings,
                          std::string name) {
    return BuildArrowTemplate(world, BuildArrow(world, look, std::move(name)), settings);
}

}  // namespace Bowsiege

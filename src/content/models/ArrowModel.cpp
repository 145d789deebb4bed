/*
 * Builds an arrow template whose shaft, head and fletching are a single mesh with one material.
 * The mesh is drawn forwards from the nock, and BuildArrow then sets the nock object one arrow
 * length behind the root, which brings the tip to the root's origin.
 */
#include "content/models/ArrowModel.h"

#include "content/models/LowPolyMesh.h"
#include "engine/core/World.h"

namespace Bowsiege {

using namespace engine;

ArrowLook BombArrowLook() {
    ArrowLook look;
    look.head = ArrowHead::Bomb;
    look.headColor = colors::Hex("#2B2B2E");
    return look;
}

namespace {

// In the nock's frame: the nock at the origin, the tip at (0, 0, length).
MeshPtr ArrowMesh(const ArrowLook& k, const std::string& name) {
    LowPolyMesh m;
    const Vector3 side(0, 1, 0);  // blades and vanes stand upright, seen from the side
    // Where the shaft ends. With the default sizes a bomb's shaft stops at 0.88, inside a ball
    // reaching from 0.85 to 1; a blade's stops at 0.87.
    const float headBase =
        k.head == ArrowHead::Bomb ? k.length - k.bombRadius * 1.6f : k.length - k.headLength;
    m.Segment({0, 0, 0}, {0, 0, headBase}, Vector2(k.shaftThickness), Vector2(k.shaftThickness),
              side, k.shaftColor);
    m.Box({0, 0, -0.01f}, Vector3(k.shaftThickness * 1.4f, k.shaftThickness * 1.4f, 0.03f),
          k.nockColor);
    if (k.head == ArrowHead::Bomb) {
        m.Ball({0, 0, k.length - k.bombRadius}, Vector3(k.bombRadius), 8, 6, k.headColor);
    } else {
        // Starts 0.01 inside the shaft so that no gap shows, and tapers to a point at the tip.
        m.Segment({0, 0, headBase - 0.01f}, {0, 0, k.length},
                  {k.headWidth, k.shaftThickness * 0.9f}, {0, 0}, side, k.headColor);
    }
    // Two vanes crossing on the shaft, wide at the back, narrowing towards the head.
    const float vaneStart = 0.03f, vaneEnd = vaneStart + k.fletchingLength;
    const float thin = k.shaftThickness * 0.3f;
    // Only the across direction differs between the passes, turning the second vane a quarter turn
    // about the shaft.
    for (const Vector3& across : {Vector3(0, 1, 0), Vector3(1, 0, 0)})
        m.Segment({0, 0, vaneStart}, {0, 0, vaneEnd}, {k.fletchingWidth, thin},
                  {k.shaftThickness, thin}, across, k.fletchingColor);
    return m.Finish(name);
}

}  // namespace

ArrowParts BuildArrow(World& world, const ArrowLook& look, std::string name) {
    ArrowParts parts;
    parts.material = std::make_shared<Material>(name + " Material", ShaderKind::Lit);
    parts.material->SetColor("_MainColor", look.mainColor);
    parts.material->SetColor("_ShadowColor", look.shadowColor);
    // Material and mesh take the name before it is moved into the template below.
    MeshPtr mesh = ArrowMesh(look, name);

    SceneObject& root = world.CreateTemplate(std::move(name));
    SceneObject& nock = world.CreateObject("Nock", &root.GetTransform());
    nock.GetTransform().SetLocalPosition({0, 0, -look.length});
    nock.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto& renderer = nock.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(parts.material);
    SceneObject& trail = world.CreateObject("Trail", &nock.GetTransform());

    parts.root = &root;
    parts.nock = &nock.GetTransform();
    parts.trail = &trail.GetTransform();
    parts.renderer = &renderer;
    // The rig stores a copy, so the parts must all be filled in by now.
    root.AddComponent<ArrowRig>().parts = parts;
    return parts;
}

}  // namespace Bowsiege

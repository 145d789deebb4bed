/*
 * Builds the three ground segment templates, each from a drawn mesh, a box of earth and, for a
 * slope, a tilted slab along its top. One Build serves them all, steered by the signed rise: zero
 * is flat, positive climbs and negative falls. The constructor keeps the templates and the offset,
 * and AddGround hands them to a new Ground component.
 */
#include "content/GroundTemplates.h"

#include <cmath>

#include "content/models/CastleModel.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "gameplay/Layers.h"

namespace Bowsiege {

using namespace engine;

GroundTemplates::GroundTemplates(World& world, const GroundDesc& desc, PhysicsMaterial* surface)
    : surface_(surface), offset_(desc.offset) {
    flat_ = &Build(world, desc, desc.flat, "Flat Ground", 0);
    // The extents are half the size, so bounds 4 high give a climb of 2.
    up_ = &Build(world, desc, desc.up, "Rising Ground", desc.up.bounds.extents.y);
    down_ = &Build(world, desc, desc.down, "Falling Ground", -desc.down.bounds.extents.y);
}

Ground& GroundTemplates::AddGround(World& world, const std::string& name,
                                   const Vector3& shift) const {
    auto& ground = world.CreateObject(name).AddComponent<Ground>();
    ground.horizontalSegment = flat_;
    ground.upSegment = up_;
    ground.downSegment = down_;
    ground.offset = offset_ + shift;
    return ground;
}

GroundSegment& GroundTemplates::Build(World& world, const GroundDesc& desc,
                                      const GroundSegmentDesc& segment, const std::string& name,
                                      float rise) {
    SceneObject& o = world.CreateTemplate(name);
    o.SetLayer(GROUND_LAYER);
    const Vector3 size = segment.bounds.Size();
    // The top's left end sits at the bounds' centre height, where the strip's cursor is.
    const Vector3 foot{segment.bounds.center.x, segment.bounds.center.y, segment.bounds.center.z};
    SceneObject& look = world.CreateObject("Look", &o.GetTransform());
    look.SetLayer(GROUND_LAYER);
    look.GetTransform().SetLocalPosition(foot);
    look.AddComponent<MeshFilter>().SetSharedMesh(castle_model::GroundPiece(
        size.x, size.z, rise, desc.earthDepth, desc.grassThickness, desc.grass, desc.earth));
    look.AddComponent<MeshRenderer>().SetSharedMaterial(
        world.System<RenderSystem>().DefaultMaterial(ShaderKind::Lit, BlendMode::Opaque));

    // Earth below the lower end, and for a slope a slab along its top.
    const float low = std::min(0.0f, rise);
    // The top of the earth box lies at the lower end of the surface. With a rise of -2 and a depth
    // of 20 the box is centred 12 below the foot and reaches from 2 to 22 below it.
    auto& earth = o.AddComponent<BoxCollider>();
    earth.SetSize({size.x, desc.earthDepth, size.z});
    earth.SetCenter(foot + Vector3(0, low - desc.earthDepth / 2, 0));
    earth.SetSharedMaterial(surface_);
    if (rise != 0) {
        SceneObject& slope = world.CreateObject("Slope", &o.GetTransform());
        slope.SetLayer(GROUND_LAYER);
        // As thick as the rise is high: measured straight down, the tilted slab is then at least
        // that deep, which leaves no gap between the slope and the earth box.
        const float thickness = std::abs(rise);
        // The slab turns about the middle of its top face, halfway up the rise. A rise of 3 over a
        // length of 4 gives a turn of about 36.9 degrees and a top 5 long, which meets both ends
        // of the segment.
        slope.GetTransform().SetLocalPosition(foot + Vector3(0, rise / 2, 0));
        slope.GetTransform().SetLocalRotation(
            math::AngleAxis(glm::degrees(std::atan2(rise, size.x)), Vector3(0, 0, 1)));
        auto& box = slope.AddComponent<BoxCollider>();
        box.SetSize({std::sqrt(size.x * size.x + rise * rise), thickness, size.z});
        // Lowered by half the thickness, so that the top face and not the middle of the slab
        // passes through the pivot.
        box.SetCenter({0, -thickness / 2, 0});
        box.SetSharedMaterial(surface_);
    }

    auto& piece = o.AddComponent<GroundSegment>();
    piece.bounds = segment.bounds;
    piece.canCastleBePlaced = segment.canCastleBePlaced;
    return piece;
}

}  // namespace Bowsiege

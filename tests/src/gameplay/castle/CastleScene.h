#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/battle/UnitArchetype.h"
#include "gameplay/castle/Castle.h"
#include "gameplay/castle/CastleModule.h"
#include "gameplay/castle/CastleStackZone.h"
#include "gameplay/castle/Ground.h"
#include "gameplay/castle/GroundSegment.h"

// Castles and ground built in code from boxes, as the castle content will
// build them: the tests check them and the benchmark times them.
namespace castle_testing {

using namespace engine;
using namespace Bowsiege;

// An archetype seating a bare bowman template `radius` apart.
inline UnitArchetype& MakeArchetype(World& world, float radius) {
    auto& archetype = world.AddAsset<UnitArchetype>("Bowman Archetype");
    archetype.prefab = Ref<Unit>(&world.CreateTemplate("Bowman").AddComponent<Unit>());
    archetype.radius = radius;
    return archetype;
}

inline SceneObject& Child(World& world, SceneObject& parent, const std::string& name,
                          const Vector3& localPosition) {
    SceneObject& o = world.CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(localPosition);
    return o;
}

inline BoxCollider& Piece(World& world, SceneObject& parent, const Vector3& localPosition,
                          const Vector3& size = Vector3(1)) {
    auto& box = Child(world, parent, "Piece", localPosition).AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

inline CastleStackZone& Zone(World& world, SceneObject& parent, const Vector3& localPosition,
                             const Vector3& scale, const UnitArchetype& archetype) {
    SceneObject& o = Child(world, parent, "Stack Zone", localPosition);
    o.GetTransform().SetLocalScale(scale);
    auto& zone = o.AddComponent<CastleStackZone>();
    zone.archetype = Ref<UnitArchetype>(&archetype);
    return zone;
}

inline CastleModule& Module(World& world, SceneObject& castle, const std::string& name,
                            const Vector3& localPosition, bool dynamic = false) {
    auto& module = Child(world, castle, name, localPosition).AddComponent<CastleModule>();
    module.dynamic = dynamic;
    return module;
}

// Towers side by side along x, each a block of 1 m box pieces with a stack
// zone on its top; the castle's origin is at the middle of its foot.
struct TowerShape {
    int towers = 4;
    int columns = 5;  // along x
    int rows = 10;    // up
    int depth = 5;    // along z

    int Pieces() const { return towers * columns * rows * depth; }
};

inline Castle& BuildTowerCastle(World& world, const std::string& name,
                                const UnitArchetype& archetype, const TowerShape& shape = {}) {
    SceneObject& root = world.CreateTemplate(name);
    auto& castle = root.AddComponent<Castle>();
    float width = float(shape.columns);
    for (int t = 0; t < shape.towers; ++t) {
        float x = (float(t) - 0.5f * float(shape.towers - 1)) * width;
        CastleModule& module = Module(world, root, "Tower", Vector3(x, 0, 0));
        SceneObject& tower = module.Owner();
        for (int i = 0; i < shape.columns; ++i)
            for (int j = 0; j < shape.rows; ++j)
                for (int k = 0; k < shape.depth; ++k)
                    Piece(world, tower,
                          Vector3(float(i) - 0.5f * float(shape.columns - 1), float(j) + 0.5f,
                                  float(k) - 0.5f * float(shape.depth - 1)));
        Zone(world, tower, Vector3(0, float(shape.rows), 0), Vector3(width, 1, float(shape.depth)),
             archetype);
    }
    return castle;
}

// The three pieces of a strip: flat ones a castle can stand on, and ramps.
struct GroundTemplates {
    static constexpr float FLAT_WIDTH = 4;
    static constexpr float RAMP_WIDTH = 2;
    static constexpr float RAMP_HEIGHT = 2;  // the strip climbs half of it
    // Where a castle stands on a flat piece, from the piece's position.
    static inline const Vector3 FLAT_CENTRE{0, 0.5f, 0.25f};

    GroundSegment* flat;
    GroundSegment* up;
    GroundSegment* down;
};

inline GroundSegment& SegmentTemplate(World& world, const std::string& name, const Bounds& bounds,
                                      bool canCastleBePlaced) {
    SceneObject& o = world.CreateTemplate(name);
    o.SetLayer(GROUND_LAYER);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetCenter(bounds.center);
    box.SetSize(bounds.Size());
    auto& segment = o.AddComponent<GroundSegment>();
    segment.bounds = bounds;
    segment.canCastleBePlaced = canCastleBePlaced;
    return segment;
}

inline GroundTemplates MakeGroundTemplates(World& world) {
    using G = GroundTemplates;
    return {
        &SegmentTemplate(world, "Flat", Bounds(G::FLAT_CENTRE, {G::FLAT_WIDTH, 1, 6}), true),
        &SegmentTemplate(world, "Up", Bounds({0, 0, 0}, {G::RAMP_WIDTH, G::RAMP_HEIGHT, 6}), false),
        &SegmentTemplate(world, "Down", Bounds({0, 0, 0}, {G::RAMP_WIDTH, G::RAMP_HEIGHT, 6}),
                         false)};
}

inline Ground& MakeGround(World& world, const GroundTemplates& templates,
                          const Vector3& offset = {}, float groundZ = 0) {
    SceneObject& o = world.CreateObject("Ground");
    o.GetTransform().SetPosition(Vector3(0, 0, groundZ));
    auto& ground = o.AddComponent<Ground>();
    ground.horizontalSegment = Ref<GroundSegment>(templates.flat);
    ground.upSegment = Ref<GroundSegment>(templates.up);
    ground.downSegment = Ref<GroundSegment>(templates.down);
    ground.offset = offset;
    return ground;
}

// The kind of each segment in order: 'F' flat, 'U' up, 'D' down.
inline std::string Kinds(const Ground& ground) {
    std::string kinds;
    for (const Ref<GroundSegment>& s : ground.Segments()) {
        const std::string& name = s->Owner().Name();
        kinds += name.starts_with("Flat") ? 'F' : name.starts_with("Up") ? 'U' : 'D';
    }
    return kinds;
}

}  // namespace castle_testing

#pragma once

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/ArrowTemplate.h"
#include "gameplay/battle/Barrage.h"
#include "gameplay/battle/BattleRandom.h"
#include "gameplay/battle/UnitTemplate.h"

// The battle pieces built in code as the content builder builds them: the
// templates, units seated as a side seats them, walls, ground, and one fixed
// volley scene that the tests check and the benchmarks time.
namespace battle_testing {

using namespace engine;
using namespace Bowsiege;

// The surfaces an arrow reacts to differently.
struct Surfaces {
    PhysicsMaterial* stone;     // Pierce
    PhysicsMaterial* wood;      // PierceAndAttach
    PhysicsMaterial* metal;     // Bounce
    PhysicsMaterial* glass;     // Destroy
    PhysicsMaterial* unlisted;  // not in the interactions: Pierce
};

inline Surfaces MakeSurfaces(World& world) {
    return {&world.AddAsset<PhysicsMaterial>("Stone"), &world.AddAsset<PhysicsMaterial>("Wood"),
            &world.AddAsset<PhysicsMaterial>("Metal"), &world.AddAsset<PhysicsMaterial>("Glass"),
            &world.AddAsset<PhysicsMaterial>("Unlisted")};
}

inline ArrowSettings ArrowSettingsFor(const Surfaces& s) {
    ArrowSettings settings;
    settings.interactions = {{ArrowInteractions::Pierce, s.stone},
                             {ArrowInteractions::PierceAndAttach, s.wood},
                             {ArrowInteractions::Bounce, s.metal},
                             {ArrowInteractions::Destroy, s.glass}};
    return settings;
}

// Both templates of one battle.
struct Templates {
    Arrow* arrow = nullptr;
    Unit* unit = nullptr;
};

inline Templates MakeTemplates(World& world, const ArrowSettings& arrowSettings,
                               const UnitSettings& unitSettings = {}) {
    Templates t;
    t.arrow = &BuildArrowTemplate(world, ArrowLook{}, arrowSettings);
    t.unit = &BuildUnitTemplate(world, BowmanLook{}, BowmanPhysics{}, *t.arrow, unitSettings);
    return t;
}

// As a side seats a unit: turned to face the other side, teamed, levelled, set up.
inline Unit& Seat(World& world, const Unit& unitTemplate, const Vector3& seat, int team,
                  int level = 0) {
    float angle = team == 0 ? 90.0f : -90.0f;
    Unit& unit = world.Instantiate(unitTemplate, seat, math::AngleAxis(angle, math::UP));
    unit.SetTeam(team);
    if (auto* stats = unit.Owner().GetComponent<UnitStats>())
        stats->SetLevel(level);
    unit.Setup();
    return unit;
}

inline BoxCollider& Box(World& world, const char* name, const Vector3& centre, const Vector3& size,
                        int layer, PhysicsMaterial* material = nullptr) {
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(centre);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetSharedMaterial(material);
    return box;
}

// Flat ground, its top at y = 0.
inline BoxCollider& Ground(World& world) {
    return Box(world, "Ground", {0, -1, 0}, {400, 2, 60}, GROUND_LAYER);
}

// Two castles of stone bricks facing each other across x = 0, a squad on
// each, ground between, and the player's aimed trajectory onto the enemy.
struct VolleyScene {
    static constexpr int BRICKS_PER_CASTLE = 1000;  // 10 wide, 10 high, 10 deep
    static constexpr int UNITS_PER_SIDE = 20;
    static constexpr float CASTLE_X = 40;
    static constexpr float BRICK = 1;
    static constexpr float CASTLE_TOP = 10;

    Surfaces surfaces;
    Templates templates;
    UnitList player;
    UnitList enemy;

    // The player's aim: 45 degrees from the middle of its squad, landing among the enemy's.
    ProjectilePath Aim() const {
        Vector3 start(-CASTLE_X, CASTLE_TOP + 1.5f, 0);
        return ProjectilePath(start, Vector3(CASTLE_X, CASTLE_TOP + 1, 0), 45);
    }
};

inline void AddCastle(World& world, float centreX, PhysicsMaterial* stone) {
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k)
                Box(world, "Brick",
                    {centreX + (float(i) - 4.5f) * VolleyScene::BRICK,
                     (float(j) + 0.5f) * VolleyScene::BRICK,
                     (float(k) - 4.5f) * VolleyScene::BRICK},
                    Vector3(VolleyScene::BRICK), CASTLE_LAYER, stone);
}

inline VolleyScene BuildVolleyScene(World& world, uint32_t seed = 7) {
    Random::InitState(seed);
    BattleRandom::Seed(int32_t(seed));
    world.System<PhysicsWorld>();
    VolleyScene scene;
    scene.surfaces = MakeSurfaces(world);
    scene.templates = MakeTemplates(world, ArrowSettingsFor(scene.surfaces));
    Ground(world);
    AddCastle(world, -VolleyScene::CASTLE_X, scene.surfaces.stone);
    AddCastle(world, VolleyScene::CASTLE_X, scene.surfaces.stone);
    // Two rows of ten on each castle top, a metre apart.
    for (int i = 0; i < VolleyScene::UNITS_PER_SIDE; ++i) {
        float x = float(i % 10) - 4.5f;
        float z = i < 10 ? -1.0f : 1.0f;
        scene.player.emplace_back(&Seat(world, *scene.templates.unit,
                                        {-VolleyScene::CASTLE_X + x, VolleyScene::CASTLE_TOP, z},
                                        0));
        scene.enemy.emplace_back(&Seat(world, *scene.templates.unit,
                                       {VolleyScene::CASTLE_X + x, VolleyScene::CASTLE_TOP, z}, 1));
    }
    Physics::SyncTransforms();
    return scene;
}

}  // namespace battle_testing

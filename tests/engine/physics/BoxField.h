#pragma once

// One fixed scene for tests and benchmarks: 500 crates dropped onto a field of
// 2,000 static tiles, with the rays and volley-sized box overlaps cast into it.
// The layout functions let a raw Bullet world build the very same scene.

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace box_field {

using engine::Quaternion;
using engine::Vector3;

inline constexpr int COLUMNS = 50;
inline constexpr int ROWS = 40;
inline constexpr int TILES = COLUMNS * ROWS;
inline constexpr int CRATES = 500;
inline constexpr int RAYS = 200;
inline constexpr int OVERLAPS = 150;
inline constexpr int TILE_LAYER = 0;
inline constexpr int CRATE_LAYER = 6;
inline const Vector3 TILE_SIZE{1.9f, 1, 1.9f};  // tops at y = 0, 0.1 apart
inline const Vector3 CRATE_SIZE{1, 1, 1};
inline constexpr float CRATE_MASS = 2;
inline const Vector3 OVERLAP_HALF_EXTENTS{10, 10, 100};  // a volley's sampling box
inline constexpr float RAY_LENGTH = 30;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

inline Vector3 TilePosition(int i) {
    return Vector3((float(i % COLUMNS) - (COLUMNS - 1) * 0.5f) * 2, -0.5f,
                   (float(i / COLUMNS) - (ROWS - 1) * 0.5f) * 2);
}

// 25 x 20 crates 3 units apart, at staggered heights, turned a little.
inline Pose CratePose(int i) {
    Vector3 p((float(i % 25) - 12) * 3, 1 + float(i % 7) * 0.6f, (float(i / 25) - 9.5f) * 3);
    return {p, engine::math::Euler(float(i * 13 % 20), float(i * 37 % 90), 0)};
}

inline void Ray(int i, Vector3& origin, Vector3& direction) {
    origin = Vector3(-45 + float(i % 20) * 4.5f + 0.3f, 12, -35 + float(i / 20) * 7 + 0.2f);
    direction = glm::normalize(Vector3(0.3f, -1, 0.2f));
}

// Along the strip, as a volley samples its path.
inline Vector3 OverlapCentre(int i) {
    return Vector3(-60 + float(i) * 0.8f, 0, 0);
}

struct Scene {
    std::vector<engine::Rigidbody*> crates;
    std::vector<engine::BoxCollider*> tiles;
};

inline Scene Build(engine::World& world) {
    Scene scene;
    engine::SceneObject& field = world.CreateObject("Field");
    for (int i = 0; i < TILES; ++i) {
        engine::SceneObject& o = world.CreateObject("Tile", &field.GetTransform());
        o.SetLayer(TILE_LAYER);
        o.GetTransform().SetPosition(TilePosition(i));
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(TILE_SIZE);
        scene.tiles.push_back(&box);
    }
    for (int i = 0; i < CRATES; ++i) {
        engine::SceneObject& o = world.CreateObject("Crate");
        o.SetLayer(CRATE_LAYER);
        Pose pose = CratePose(i);
        o.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        o.AddComponent<engine::BoxCollider>().SetSize(CRATE_SIZE);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetMass(CRATE_MASS);
        scene.crates.push_back(&rb);
    }
    return scene;
}

}  // namespace box_field

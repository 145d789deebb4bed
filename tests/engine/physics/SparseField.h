#pragma once

// One fixed scene for tests and benchmarks of queries with a narrow mask: two
// blocks of 1,000 static bricks on the default layer, 20 capsule units (kinematic
// bodies) on another layer standing on each block, and the 150 volley-sized boxes
// sampled along an arc from one block top to the other.

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sparse_field {

using engine::Vector3;

inline constexpr int BRICKS_PER_BLOCK = 1000;  // 10 wide, 10 high, 10 deep
inline constexpr int BLOCKS = 2;
inline constexpr int BRICKS = BRICKS_PER_BLOCK * BLOCKS;
inline constexpr int UNITS_PER_BLOCK = 20;
inline constexpr int UNITS = UNITS_PER_BLOCK * BLOCKS;
inline constexpr int BRICK_LAYER = 0;
inline constexpr int UNIT_LAYER = 6;
inline constexpr int UNIT_MASK = 1 << UNIT_LAYER;
inline constexpr float BLOCK_X = 40;
inline constexpr float BLOCK_TOP = 10;
inline constexpr float UNIT_RADIUS = 0.3f;
inline constexpr float UNIT_HEIGHT = 1.8f;
inline constexpr int OVERLAPS = 150;
inline const Vector3 OVERLAP_HALF_EXTENTS{10, 10, 100};  // a volley's sampling box

inline float BlockCentre(int block) {
    return block == 0 ? -BLOCK_X : BLOCK_X;
}

inline Vector3 BrickPosition(int i) {
    int block = i / BRICKS_PER_BLOCK, b = i % BRICKS_PER_BLOCK;
    return Vector3(BlockCentre(block) + float(b % 10) - 4.5f, float(b / 10 % 10) + 0.5f,
                   float(b / 100) - 4.5f);
}

// Two rows of ten on each block top, a metre apart.
inline Vector3 UnitPosition(int u) {
    int block = u / UNITS_PER_BLOCK, i = u % UNITS_PER_BLOCK;
    return Vector3(BlockCentre(block) + float(i % 10) - 4.5f, BLOCK_TOP + UNIT_HEIGHT * 0.5f,
                   i < 10 ? -1.0f : 1.0f);
}

// Evenly along a parabola 30 high from the first block top to the second.
inline Vector3 OverlapCentre(int i) {
    float t = float(i) / float(OVERLAPS - 1);
    return Vector3(-BLOCK_X + 2 * BLOCK_X * t, BLOCK_TOP + 1 + 120 * t * (1 - t), 0);
}

struct Scene {
    std::vector<engine::BoxCollider*> bricks;
    std::vector<engine::CapsuleCollider*> units;
};

inline Scene Build(engine::World& world) {
    Scene scene;
    for (int i = 0; i < BRICKS; ++i) {
        engine::SceneObject& o = world.CreateObject("Brick");
        o.SetLayer(BRICK_LAYER);
        o.GetTransform().SetPosition(BrickPosition(i));
        scene.bricks.push_back(&o.AddComponent<engine::BoxCollider>());
    }
    for (int u = 0; u < UNITS; ++u) {
        engine::SceneObject& o = world.CreateObject("Unit");
        o.SetLayer(UNIT_LAYER);
        o.GetTransform().SetPosition(UnitPosition(u));
        auto& capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(UNIT_RADIUS);
        capsule.SetHeight(UNIT_HEIGHT);
        o.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        scene.units.push_back(&capsule);
    }
    return scene;
}

}  // namespace sparse_field

#pragma once

// One fixed battle-like scene for tests and benchmarks: two kinematic castles
// of 500 boxes each on a static ground, 30 capsule units standing on the
// castle tops and 40 crates falling onto them. The layout functions let a raw
// Bullet world build the very same scene.

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace battle_field {

using engine::Quaternion;
using engine::Vector3;

inline constexpr int STEPS = 300;
inline constexpr float STEP = 0.02f;

inline const Vector3 GROUND_SIZE{160, 1, 60};  // top at y = 0
inline const Vector3 GROUND_POSITION{0, -0.5f, 0};

inline constexpr int CASTLES = 2;
inline constexpr int PIECES_X = 10, PIECES_Y = 5, PIECES_Z = 10;
inline constexpr int PIECES = PIECES_X * PIECES_Y * PIECES_Z;
inline const Vector3 PIECE_SIZE{2, 1, 2};
inline constexpr float CASTLE_TOP = PIECES_Y * 1.0f;
// Courses alternate between the default layer and the one ray casts skip, as a
// castle's modules do during their side's turn.
inline constexpr int EVEN_COURSE_LAYER = 0;
inline constexpr int ODD_COURSE_LAYER = engine::IGNORE_RAYCAST_LAYER;

inline constexpr int UNITS_PER_CASTLE = 15;
inline constexpr int UNITS = UNITS_PER_CASTLE * CASTLES;
inline constexpr int UNIT_LAYER = 6;
inline constexpr float UNIT_RADIUS = 0.3f;
inline constexpr float UNIT_HEIGHT = 1.8f;
inline constexpr float UNIT_MASS = 5;

inline constexpr int CRATES_PER_CASTLE = 20;
inline constexpr int CRATES = CRATES_PER_CASTLE * CASTLES;
inline constexpr int CRATE_LAYER = 0;
inline const Vector3 CRATE_SIZE{1, 1, 1};
inline constexpr float CRATE_MASS = 2;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// The castles' bodies sit on the ground, left and right of the middle.
inline Vector3 CastlePosition(int castle) {
    return Vector3(castle == 0 ? -25.0f : 25.0f, 0, 0);
}

// Grid cell of piece i: x fastest, then z, then the course (y).
inline int Course(int piece) {
    return piece / (PIECES_X * PIECES_Z);
}
inline int CourseLayer(int piece) {
    return Course(piece) % 2 ? ODD_COURSE_LAYER : EVEN_COURSE_LAYER;
}
// Relative to the castle's body.
inline Vector3 PiecePosition(int piece) {
    int x = piece % PIECES_X, z = piece / PIECES_X % PIECES_Z;
    return Vector3((float(x) - (PIECES_X - 1) * 0.5f) * PIECE_SIZE.x,
                   (float(Course(piece)) + 0.5f) * PIECE_SIZE.y,
                   (float(z) - (PIECES_Z - 1) * 0.5f) * PIECE_SIZE.z);
}

// Three rows of five, standing upright on the top course.
inline Vector3 UnitPosition(int unit) {
    int castle = unit / UNITS_PER_CASTLE, i = unit % UNITS_PER_CASTLE;
    Vector3 local(float(i % 5 - 2) * 3.5f, CASTLE_TOP + UNIT_HEIGHT * 0.5f + 0.01f,
                  float(i / 5 - 1) * 5.0f);
    return CastlePosition(castle) + local;
}

// Above the tops at staggered heights, turned a little, some straight over a unit.
inline Pose CratePose(int crate) {
    int castle = crate / CRATES_PER_CASTLE, i = crate % CRATES_PER_CASTLE;
    Vector3 local(float(i % 5 - 2) * 3.5f + float(i / 10) * 0.4f,
                  CASTLE_TOP + 4 + float(i % 4) * 1.5f, float(i / 5) * 4.0f - 7.0f);
    return {CastlePosition(castle) + local,
            engine::math::Euler(float(i * 13 % 20), float(i * 37 % 90), 0)};
}

struct Scene {
    engine::BoxCollider* ground = nullptr;
    std::vector<engine::Rigidbody*> castles;
    std::vector<std::vector<engine::BoxCollider*>> pieces;  // per castle, by piece index
    std::vector<engine::Rigidbody*> units;
    std::vector<engine::Rigidbody*> crates;
};

inline Scene Build(engine::World& world) {
    Scene scene;
    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition(GROUND_POSITION);
    scene.ground = &ground.AddComponent<engine::BoxCollider>();
    scene.ground->SetSize(GROUND_SIZE);

    for (int c = 0; c < CASTLES; ++c) {
        engine::SceneObject& castle = world.CreateObject("Castle");
        castle.GetTransform().SetPosition(CastlePosition(c));
        auto& body = castle.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        scene.castles.push_back(&body);
        auto& pieces = scene.pieces.emplace_back();
        for (int p = 0; p < PIECES; ++p) {
            engine::SceneObject& o = world.CreateObject("Piece", &castle.GetTransform());
            o.SetLayer(CourseLayer(p));
            o.GetTransform().SetLocalPosition(PiecePosition(p));
            auto& box = o.AddComponent<engine::BoxCollider>();
            box.SetSize(PIECE_SIZE);
            pieces.push_back(&box);
        }
    }
    for (int u = 0; u < UNITS; ++u) {
        engine::SceneObject& o = world.CreateObject("Unit");
        o.SetLayer(UNIT_LAYER);
        o.GetTransform().SetPosition(UnitPosition(u));
        auto& capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(UNIT_RADIUS);
        capsule.SetHeight(UNIT_HEIGHT);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetMass(UNIT_MASS);
        scene.units.push_back(&rb);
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

}  // namespace battle_field

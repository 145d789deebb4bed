#pragma once

#include <algorithm>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/destruction/DestructionBody.h"
#include "gameplay/destruction/DestructionMaterial.h"
#include "support/HeadlessWorld.h"
#include "tests/src/gameplay/destruction/DestructionWall.h"

namespace destruction_scene {

// The layer whose collisions break the fixture's material, and where broken pieces go.
inline constexpr int BREAKING_LAYER = 11;

// A headless world with one destruction material and helpers for walls.
class DestructionFixture : public testing_support::HeadlessWorld {
protected:
    engine::PhysicsWorld& physics = world.System<engine::PhysicsWorld>();
    Bowsiege::DestructionMaterial& material = MakeMaterial();

    Bowsiege::DestructionMaterial& MakeMaterial() {
        auto& m = world.AddAsset<Bowsiege::DestructionMaterial>("stone");
        m.breakLayers = 1 << BREAKING_LAYER;
        m.brokenPiecesLayer = BREAKING_LAYER;
        return m;
    }

    // Started, and past the guard that keeps collisions from breaking anything.
    Wall ReadyWall(const WallShape& shape) {
        Wall wall = BuildWall(world, material, shape);
        Seconds(Bowsiege::DestructionBody::BREAK_GUARD_SECONDS + 0.1);
        return wall;
    }

    static bool InBody(const Bowsiege::DestructionBody& body, const engine::SceneObject& cube) {
        return std::any_of(body.pieces.begin(), body.pieces.end(),
                           [&](auto& p) { return p && &p->Owner() == &cube; });
    }
    static std::vector<const engine::SceneObject*> PieceObjects(
        const Bowsiege::DestructionBody& body) {
        std::vector<const engine::SceneObject*> out;
        for (auto& p : body.pieces) out.push_back(&p->Owner());
        return out;
    }
    static Bowsiege::DestructionPiece& Piece(engine::SceneObject& cube) {
        return *cube.GetComponent<Bowsiege::DestructionPiece>();
    }

    // A collision as the physics reports it to the body, from a collider on `layer`.
    engine::Collision Strike(const engine::Vector3& point, float impulse, int layer) {
        engine::SceneObject& striker = Make("Striker");
        striker.SetLayer(layer);
        striker.GetTransform().SetPosition(point + engine::Vector3(0, 0, -5));
        auto& collider = striker.AddComponent<engine::SphereCollider>();
        engine::Collision c;
        c.collider = &collider;
        c.impulse = engine::Vector3(0, 0, impulse);
        c.contacts.push_back({point, engine::Vector3(0, 0, 1), 0, nullptr, &collider});
        return c;
    }
};

}  // namespace destruction_scene

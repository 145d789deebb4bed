/*
 * Tests what a blast breaks out of a body and how it pushes rigid bodies, set off through
 * DestructionBody::ApplyExplosion or by a DestructionExplosion component. Most tests fire at one
 * end of the same row of ten cubes and read the outcome as the indices still in the body. Since
 * the damage falls off with distance, a default blast takes the near five cubes and leaves the far
 * five.
 */
#include <gtest/gtest.h>

#include "gameplay/destruction/DestructionExplosion.h"
#include "tests/src/gameplay/destruction/DestructionFixture.h"

using namespace Bowsiege;
using destruction_scene::Wall;
using engine::Vector3;

namespace {

class DestructionExplosionTest : public destruction_scene::DestructionFixture {
protected:
    // A row of ten cubes 1.2 apart: broken ones fly free of their neighbours.
    Wall Row() { return ReadyWall({.columns = 10, .gap = 0.2f}); }
    Vector3 At(const Wall& wall, int i) const {
        return wall.cubes[size_t(i)]->GetTransform().Position();
    }
    // Indices come in ascending order whatever the order of the body's own list, so the results
    // can be compared with plain lists.
    std::vector<int> Left(const Wall& wall) const {
        std::vector<int> left;
        for (size_t i = 0; i < wall.cubes.size(); ++i)
            if (InBody(*wall.body, *wall.cubes[i]))
                left.push_back(int(i));
        return left;
    }
};

TEST_F(DestructionExplosionTest, BreaksOutToWhereFallOffMeetsDamageResistanceAndPushesThem) {
    Wall wall = Row();
    // Default material and blast: (1 - d / 10) × 1000 > 500 for d < 5: cube 4 at 4.8 breaks,
    // cube 5 at 6 stays.
    wall.body->ApplyExplosion(At(wall, 0), 10, 1000, 1000);
    EXPECT_EQ(Left(wall), (std::vector<int>{5, 6, 7, 8, 9}));

    Frames(2);
    // Cube 0 lies at the centre of the blast, where no direction along x is defined, so the check
    // starts with cube 1.
    for (int i = 1; i < 5; ++i) {
        auto& piece = Piece(*wall.cubes[size_t(i)]);
        ASSERT_TRUE(piece.rigidBody);
        EXPECT_GT(piece.rigidBody->Velocity().x, 0) << "cube " << i << " is blown away";
    }
}

TEST_F(DestructionExplosionTest, SearchesOnlyTheLayerTheBodyIsOnNow) {
    Wall wall = Row();
    // Setting the root's layer leaves the cubes on theirs, so a search on layer 2 finds no pieces.
    wall.root->SetLayer(2);  // the castle's own turn
    wall.body->ApplyExplosion(At(wall, 0), 10, 1000, 1000);
    EXPECT_EQ(Left(wall).size(), 10u) << "its pieces lie on layer 0";

    for (auto* cube : wall.cubes) cube->SetLayer(2);
    wall.body->ApplyExplosion(At(wall, 0), 10, 1000, 1000);
    EXPECT_EQ(Left(wall), (std::vector<int>{5, 6, 7, 8, 9}));
}

TEST_F(DestructionExplosionTest, OneComponentHandlesEachDestructibleBodyOnce) {
    Wall wall = Row();
    auto& bomb = Make("Bomb").AddComponent<DestructionExplosion>();
    bomb.mask = 1 << 0;
    bomb.GetTransform().SetPosition(At(wall, 0));

    bomb.Explode();
    EXPECT_EQ(Left(wall), (std::vector<int>{5, 6, 7, 8, 9}));
    ASSERT_EQ(bomb.forceApplied.size(), 1u);
    EXPECT_EQ(bomb.forceApplied[0], wall.body);

    // A blast here would otherwise take cubes 5 to 9, the farthest of them at 4.8. They survive
    // because forceApplied still holds the body from the first blast.
    bomb.GetTransform().SetPosition(At(wall, 9));
    bomb.Explode();
    EXPECT_EQ(Left(wall), (std::vector<int>{5, 6, 7, 8, 9})) << "the body was handled already";
    EXPECT_EQ(bomb.forceApplied.size(), 1u);

    auto& other = Make("Other bomb").AddComponent<DestructionExplosion>();
    other.mask = 1 << 0;
    other.GetTransform().SetPosition(At(wall, 9));
    other.Explode();
    EXPECT_TRUE(Left(wall).empty()) << "another component handles it afresh";
}

TEST_F(DestructionExplosionTest, LayersOutsideTheMaskAreNotSearched) {
    Wall wall = Row();
    auto& bomb = Make("Bomb").AddComponent<DestructionExplosion>();
    bomb.mask = 1 << 6;
    bomb.GetTransform().SetPosition(At(wall, 0));
    bomb.Explode();
    EXPECT_EQ(Left(wall).size(), 10u);
    EXPECT_TRUE(bomb.forceApplied.empty());
}

TEST_F(DestructionExplosionTest, ACopyMadeToExplodeOnAwakeExplodesWhereItIsPlaced) {
    Wall wall = Row();
    engine::SceneObject& bombTemplate = world.CreateTemplate("Bomb");
    auto& configured = bombTemplate.AddComponent<DestructionExplosion>();
    configured.explodeOnAwake = true;
    configured.mask = 1 << 0;

    // The copy must be in place before it awakes. From cube 9 at 10.8, cube 5 is 4.8 away and
    // breaks, while cube 4 is 6 away, takes (1 - 0.6) × 1000 = 400 and stays.
    world.Instantiate(bombTemplate, At(wall, 9), engine::math::Identity());
    EXPECT_EQ(Left(wall), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DestructionExplosionTest, APlainRigidBodyIsPushedForEveryColliderInReach) {
    auto& crate = Make("Crate");
    crate.GetTransform().SetPosition({3, 0.5f, 0});
    auto& rb = crate.AddComponent<engine::Rigidbody>();
    rb.SetUseGravity(false);
    crate.AddComponent<engine::BoxCollider>();
    auto& single = Make("Bomb").AddComponent<DestructionExplosion>();
    single.mask = 1 << 0;
    // The bomb was never moved, so it goes off at the origin.
    single.Explode();
    Frames(2);
    float once = rb.Velocity().x;
    ASSERT_GT(once, 0);

    auto& twin = Make("Twin");
    // Mirrors the crate across the origin, at the same distance from the blast, so the speeds
    // compare directly and this one is negative along x.
    twin.GetTransform().SetPosition({-3, 0.5f, 0});
    auto& twinRb = twin.AddComponent<engine::Rigidbody>();
    twinRb.SetUseGravity(false);
    twin.AddComponent<engine::BoxCollider>();
    auto& second = Make("Part", &twin.GetTransform());
    // Exactly over the twin's own box, so both colliders lie equally far from the blast. The child
    // has no rigid body of its own and belongs to the twin's.
    second.GetTransform().SetLocalPosition({0, 0, 0});
    second.AddComponent<engine::BoxCollider>();
    auto& again = Make("Bomb").AddComponent<DestructionExplosion>();
    again.mask = 1 << 0;
    again.Explode();
    Frames(2);
    // Two equal pushes should nearly double the speed. The factor of 1.5 leaves some tolerance and
    // still rules out a single push.
    EXPECT_GT(-twinRb.Velocity().x, once * 1.5f) << "two colliders, two pushes";
}

}  // namespace

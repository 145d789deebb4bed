/*
 * Checks how a body made of cube pieces registers them, takes damage, loses them and finally
 * disappears. A test builds a wall, lets frames run so the body can initialize, then calls
 * OnCollisionEnter, Damage or BreakPiece directly and inspects what is left in the body. The tests
 * that look at start-up use BuildWall and step the first frame themselves, while the later ones
 * take a wall from ReadyWall that can already break. Material values and the wall's shape set the
 * thresholds, masses and timings that the expected numbers come from.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/destruction/DestructionManager.h"
#include "tests/src/gameplay/destruction/DestructionFixture.h"

using namespace Bowsiege;
using destruction_scene::BREAKING_LAYER;
using destruction_scene::BuildWall;
using destruction_scene::Wall;
using destruction_scene::WallShape;
using engine::Vector3;

namespace {

class DestructionBodyTest : public destruction_scene::DestructionFixture {};

// Pieces appear only once a frame has run, so everything the body should pick up is prepared
// before Frames(1). A unit cube weighs 50 here, and the cube scaled to 2 by 1 by 3 weighs 6 × 50 =
// 300, which gives the rigidbody its 350.
TEST_F(DestructionBodyTest, StartRegistersEveryColliderBelowAndWeighsItsBounds) {
    Wall wall = BuildWall(world, material, {.columns = 2, .rows = 1});
    wall.cubes[1]->GetTransform().SetLocalScale({2, 1, 3});
    // Added by hand before initialization to show that registration reuses an existing piece: the
    // pointer comparison below would fail if a second one were created.
    auto& authored = wall.cubes[0]->AddComponent<DestructionPiece>();
    authored.isKinematic = true;
    authored.collider = wall.cubes[0]->GetComponent<engine::Collider>();
    EXPECT_FALSE(wall.body->Initialized());

    Frames(1);
    ASSERT_TRUE(wall.body->Initialized());
    EXPECT_EQ(PieceObjects(*wall.body),
              (std::vector<const engine::SceneObject*>{wall.cubes[0], wall.cubes[1]}));
    EXPECT_EQ(wall.body->GetPiece(*wall.cubes[0]), &authored) << "an authored piece is kept";
    EXPECT_EQ(wall.body->GetPiece(*wall.root), nullptr);
    EXPECT_FLOAT_EQ(Piece(*wall.cubes[0]).mass, 50);
    EXPECT_FLOAT_EQ(Piece(*wall.cubes[1]).mass, 2 * 1 * 3 * 50);
    EXPECT_EQ(Piece(*wall.cubes[1]).body, wall.body);
    EXPECT_EQ(Piece(*wall.cubes[1]).collider, wall.cubes[1]->GetComponent<engine::Collider>());
    ASSERT_NE(wall.body->GetRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(wall.body->GetRigidbody()->Mass(), 350);
    EXPECT_FALSE(wall.body->GetRigidbody()->IsKinematic())
        << "an authored anchor does not make its body kinematic";
}

// Cubes are stored row by row, so with two columns cubes[0] is in the anchored bottom row and
// cubes[2] stands directly above it. One anchor is enough to make the whole body kinematic.
TEST_F(DestructionBodyTest, AMarkedColliderBecomesAnAnchorAndMakesItsBodyKinematic) {
    Wall wall = BuildWall(world, material, {.columns = 2, .rows = 2, .anchored = true});
    Frames(1);
    EXPECT_TRUE(Piece(*wall.cubes[0]).isKinematic);
    EXPECT_FALSE(Piece(*wall.cubes[2]).isKinematic);
    EXPECT_TRUE(wall.body->GetRigidbody()->IsKinematic());
}

TEST_F(DestructionBodyTest, WithoutAMaterialTheBodyIsDisabledAndTakesNoPart) {
    Wall wall = BuildWall(world, material, {.columns = 2});
    // Cleared before the first frame, because initialization is where the missing material is
    // noticed and the body disables itself.
    wall.body->material = nullptr;
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No material assigned for Wall"));
    EXPECT_FALSE(wall.body->Enabled());
    EXPECT_FALSE(wall.body->Initialized());
    EXPECT_TRUE(wall.body->pieces.empty());

    wall.body->ApplyExplosion(Vector3(0), 10, 1000, 100000);
    // Another frame runs so that a destruction put off until the end of a frame would show up in
    // the check on the root.
    Frames(1);
    EXPECT_TRUE(wall.root) << "an explosion leaves it alone";
}

TEST_F(DestructionBodyTest, CollisionsBreakNothingForHalfASecondOfRealTimeEvenInSlowMotion) {
    Wall wall = BuildWall(world, material, {.columns = 3});
    Frames(1);
    // At this scale the 0.6 seconds waited in total amount to only 0.012 seconds of game time, so
    // a delay counted in game time would still be blocking breaks at the end.
    engine::Time::SetTimeScale(0.02f);
    int called = 0;
    wall.body->onCollisionEnter += [&](const engine::Collision&) { ++called; };

    Seconds(0.4);
    // This strike comes inside the delay and must not use up the callback, which is still there to
    // be called by the second strike.
    wall.body->OnCollisionEnter(
        Strike(wall.cubes[0]->GetTransform().Position(), 1000, BREAKING_LAYER));
    EXPECT_FALSE(wall.body->CanBreak());
    EXPECT_EQ(wall.body->pieces.size(), 3u);
    EXPECT_EQ(called, 0);

    Seconds(0.2);
    EXPECT_TRUE(wall.body->CanBreak()) << "real time, not the slowed game time";
    wall.body->OnCollisionEnter(
        Strike(wall.cubes[0]->GetTransform().Position(), 1000, BREAKING_LAYER));
    EXPECT_LT(wall.body->pieces.size(), 3u);
    EXPECT_EQ(called, 1);
}

struct StrikeCase {
    const char* name;
    int layer;
    float impulse;
    // Pieces (by column) left in the body.
    std::vector<int> left;
    // Independent of whether anything breaks: a strike at the threshold leaves all five pieces yet
    // still reaches the callback, while one from another layer does not.
    bool callbackCalled;
};

class StrikeTest : public destruction_scene::DestructionFixture,
                   public ::testing::WithParamInterface<StrikeCase> {};

// The break radius is impulse / 200, measured to a cube's surface and not its centre. An impulse
// of 320 gives 1.6, which passes the third cube's near face at 1.5 but not the fourth's at 2.5. An
// impulse of 70 would give 0.35 and touch the struck cube, so it is the threshold, not the radius,
// that spares it.
TEST_P(StrikeTest, BreaksThePiecesWithinImpulseOverBreakRadiusImpulse) {
    const StrikeCase& c = GetParam();
    material.breakRadiusImpulse = 200;
    Wall wall = ReadyWall({.columns = 5});
    int called = 0;
    wall.body->onCollisionEnter += [&](const engine::Collision&) { ++called; };
    // On the front face of the first cube: 0.5 from the second cube, 1.5 from the third.
    Vector3 point = wall.cubes[0]->GetTransform().Position() + Vector3(0, 0, -0.5f);

    wall.body->OnCollisionEnter(Strike(point, c.impulse, c.layer));
    std::vector<int> left;
    for (int column = 0; column < 5; ++column)
        if (InBody(*wall.body, *wall.cubes[size_t(column)]))
            left.push_back(column);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(called, c.callbackCalled ? 1 : 0);

    // Repeats the same strike to show that the subscription is gone after its first call; for the
    // other layer the count simply stays at 0.
    wall.body->OnCollisionEnter(Strike(point, c.impulse, c.layer));
    EXPECT_EQ(called, c.callbackCalled ? 1 : 0) << "a callback hears one collision only";
}

INSTANTIATE_TEST_SUITE_P(
    Impulses, StrikeTest,
    ::testing::Values(
        StrikeCase{"AtTheThresholdNothing", BREAKING_LAYER, 70, {0, 1, 2, 3, 4}, true},
        // Radius 0.355: the struck cube alone.
        StrikeCase{"JustAboveItTheStruckPiece", BREAKING_LAYER, 71, {1, 2, 3, 4}, true},
        // Radius 1.6: into the third cube, short of the fourth.
        StrikeCase{"HarderFartherOut", BREAKING_LAYER, 320, {3, 4}, true},
        StrikeCase{"FromAnotherLayerNothing", 0, 100000, {0, 1, 2, 3, 4}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Health runs 5, 3, 1, -1, and the piece breaks on the hit that takes it below zero. Breaking
// detaches it from the body and the hierarchy, moves it to the breaking layer and gives it a
// rigidbody of its own with 0.3 of its former mass.
TEST_F(DestructionBodyTest, APieceOfHealthFiveBreaksOnTheThirdHitOfTwo) {
    Wall wall = ReadyWall({.columns = 2});
    DestructionPiece& piece = Piece(*wall.cubes[1]);
    // Read before the break, since breaking scales the piece's mass.
    const float mass = piece.mass;
    DamageInfo hit{2, {}, Vector3(0), Vector3(0)};

    piece.Damage(hit);
    piece.Damage(hit);
    EXPECT_FALSE(piece.broken);
    EXPECT_FLOAT_EQ(piece.Health(), 1);
    piece.Damage(hit);
    ASSERT_TRUE(piece.broken);
    EXPECT_FALSE(InBody(*wall.body, *wall.cubes[1]));
    EXPECT_EQ(piece.body, nullptr);
    EXPECT_EQ(wall.cubes[1]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(wall.cubes[1]->Layer(), BREAKING_LAYER);
    ASSERT_TRUE(piece.rigidBody);
    EXPECT_FLOAT_EQ(piece.rigidBody->Mass(), mass * 0.3f);

    // Health drops from -1 to -3, but a second break would scale the mass again, to 0.09 of the
    // original.
    piece.Damage(hit);
    EXPECT_FLOAT_EQ(piece.Health(), -3) << "a broken piece only loses health";
    EXPECT_FLOAT_EQ(piece.rigidBody->Mass(), mass * 0.3f) << "and does not break again";
    EXPECT_EQ(wall.body->pieces.size(), 1u);
}

TEST_F(DestructionBodyTest, AnAnchorInTheBreakRadiusStaysAndItsBodyStaysKinematic) {
    Wall wall = ReadyWall({.columns = 2, .rows = 2, .anchored = true});
    DestructionPiece& anchor = Piece(wall.At(0, 0, 2));
    const float mass = anchor.mass;

    // The strike is centred on an anchor, so the anchors survive because of what they are and not
    // because they are out of reach; the unanchored cube above them does break.
    wall.body->OnCollisionEnter(
        Strike(wall.At(0, 0, 2).GetTransform().Position(), 1000, BREAKING_LAYER));
    EXPECT_TRUE(InBody(*wall.body, wall.At(0, 0, 2)));
    EXPECT_TRUE(InBody(*wall.body, wall.At(1, 0, 2)));
    EXPECT_FALSE(InBody(*wall.body, wall.At(0, 1, 2)));
    EXPECT_FALSE(anchor.broken);
    EXPECT_FALSE(anchor.rigidBody);
    EXPECT_FLOAT_EQ(anchor.mass, mass * 0.3f) << "a break attempt still lightens it";
    EXPECT_TRUE(wall.body->GetRigidbody()->IsKinematic());

    anchor.Damage({999, {}, Vector3(0), Vector3(0)});
    EXPECT_FLOAT_EQ(anchor.Health(), DestructionPiece::DEFAULT_HEALTH) << "anchors take no damage";
}

TEST_F(DestructionBodyTest, ABodyWhoseLastPieceBreaksIsDestroyed) {
    Wall wall = ReadyWall({.columns = 1});
    // These references turn false once their object is destroyed, which a raw pointer from the
    // wall could not show.
    engine::Ref<engine::SceneObject> root(wall.root);
    engine::Ref<engine::SceneObject> cube(wall.cubes[0]);

    Piece(*cube).Damage({999, {}, Vector3(0), Vector3(0)});
    Frames(1);
    EXPECT_FALSE(root);
    EXPECT_TRUE(cube) << "the piece falls on its own";
}

// With a fade-out time of 2 the checks fall at about 1.9 seconds, still full size, at 2.5, partway
// through the shrinking second, and at 3.1, after removal.
TEST_F(DestructionBodyTest, ABrokenPieceLiesForFadeOutTimeShrinksForASecondAndIsRemoved) {
    material.fadeOutTime = 2;
    Wall wall = ReadyWall({.columns = 2});
    engine::Ref<engine::SceneObject> cube(wall.cubes[1]);
    Piece(*cube).Damage({999, {}, Vector3(0), Vector3(0)});

    Seconds(1.9);
    ASSERT_TRUE(cube);
    EXPECT_FLOAT_EQ(cube->GetTransform().LocalScale().x, 1);
    Seconds(0.6);
    ASSERT_TRUE(cube);
    float shrinking = cube->GetTransform().LocalScale().x;
    EXPECT_GT(shrinking, 0);
    EXPECT_LT(shrinking, 1);
    EXPECT_FLOAT_EQ(cube->GetTransform().LocalScale().y, shrinking) << "uniformly";
    Seconds(0.6);
    EXPECT_FALSE(cube);
}

TEST_F(DestructionBodyTest, EveryBreakAttemptPlaysTheOneDebrisEffectWhereThePieceIs) {
    auto& effect = Make("Debris").AddComponent<engine::ParticleSystem>();
    Make("Destruction").AddComponent<DestructionManager>().debrisParticles = &effect;
    Wall wall = ReadyWall({.columns = 2, .rows = 2, .anchored = true});

    // Stopped before each attempt, so that a playing effect can only have been started by the
    // break that follows.
    effect.Stop();
    wall.body->BreakPiece(Piece(wall.At(0, 0, 2)));
    EXPECT_TRUE(effect.IsPlaying()) << "also for an anchor";
    EXPECT_EQ(effect.GetTransform().Position(), wall.At(0, 0, 2).GetTransform().Position());

    effect.Stop();
    // Taken before the break, so the expected position does not depend on where the loose piece
    // goes afterwards.
    const Vector3 top = wall.At(1, 1, 2).GetTransform().Position();
    wall.body->BreakPiece(Piece(wall.At(1, 1, 2)));
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.GetTransform().Position(), top);
}

}  // namespace

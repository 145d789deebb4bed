#include "BattleField.h"
#include "PhysicsFixture.h"

using namespace engine;
using testing_support::CollisionLog;

namespace {

class BattleFieldScene : public testing_support::PhysicsFixture {
protected:
    battle_field::Scene scene = battle_field::Build(world);

    // Within a castle's footprint, where nothing may sink below its top.
    static bool OverCastle(const Vector3& p) {
        for (int c = 0; c < battle_field::CASTLES; ++c) {
            Vector3 d = p - battle_field::CastlePosition(c);
            if (std::abs(d.x) < 9.5f && std::abs(d.z) < 9.5f)
                return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(BattleFieldScene, CratesLandOnTheCastlesAndLearnWhichPieceTheyStruck) {
    std::vector<CollisionLog*> logs;
    for (Rigidbody* crate : scene.crates)
        logs.push_back(&crate->Owner().AddComponent<CollisionLog>());
    ASSERT_EQ(Time::FixedDeltaTime(), battle_field::STEP);
    Steps(battle_field::STEPS);
    EXPECT_EQ(physics.BodyCount(),
              battle_field::CASTLES + battle_field::UNITS + battle_field::CRATES);
    EXPECT_EQ(physics.StaticCount(), 1);
    for (int c = 0; c < battle_field::CASTLES; ++c)
        EXPECT_EQ(scene.castles[size_t(c)]->Position(), battle_field::CastlePosition(c))
            << "kinematic castles stay put";

    std::vector<Rigidbody*> moving = scene.units;
    moving.insert(moving.end(), scene.crates.begin(), scene.crates.end());
    for (Rigidbody* rb : moving) {
        Vector3 p = rb->Position();
        EXPECT_GT(p.y, 0.2f) << rb->Owner().Name() << " sank into the ground";
        if (OverCastle(p)) {
            EXPECT_GT(p.y, battle_field::CASTLE_TOP) << rb->Owner().Name() << " sank into a castle";
        }
    }

    // A crate's first contact is a piece of the top course, on that course's
    // layer and reported with its castle's body, or a unit standing there.
    const int topLayer = battle_field::CourseLayer(battle_field::PIECES - 1);
    int onPieces = 0;
    for (CollisionLog* log : logs) {
        ASSERT_FALSE(log->entered.empty()) << "every crate lands somewhere";
        const Collision& first = log->entered[0];
        ASSERT_TRUE(first.collider);
        Transform& struck = first.collider->GetTransform();
        if (first.collider->Owner().Layer() == battle_field::UNIT_LAYER) {
            EXPECT_EQ(first.rigidbody->Owner().GetComponent<CapsuleCollider>(),
                      first.collider.Get());
            continue;
        }
        ++onPieces;
        EXPECT_EQ(first.collider->Owner().Layer(), topLayer);
        EXPECT_NEAR(struck.LocalPosition().y, battle_field::CASTLE_TOP - 0.5f, 1e-4f);
        ASSERT_TRUE(first.rigidbody);
        EXPECT_EQ(struck.Parent(), &first.rigidbody->GetTransform());
        EXPECT_TRUE(first.rigidbody->IsKinematic());
        EXPECT_GT(first.impulse.y, 0);
    }
    EXPECT_GT(onPieces, battle_field::CRATES / 2);

    // Ray casts filter the pieces of one compound by their own layers: asked for
    // the odd courses' layer only, a ray passes the top course and stops on the one below.
    RaycastHit hit;
    Vector3 gap = battle_field::CastlePosition(0) + Vector3(8.8f, 20, 8.8f);
    ASSERT_TRUE(
        Physics::Raycast(gap, Vector3(0, -1, 0), hit, 100, 1 << battle_field::ODD_COURSE_LAYER));
    EXPECT_EQ(hit.rigidbody, scene.castles[0]);
    EXPECT_NEAR(hit.point.y, battle_field::CASTLE_TOP - 1, 1e-3f);
}

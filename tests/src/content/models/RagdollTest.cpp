/*
 * Runs a jointed bowman through the physics of a headless world and checks where its bones end up:
 * held kinematic, let go without gravity, and let go under a push. The fixture builds the ground
 * and the bowman; GoLimp hands the motion over from the body to the bones, and Push follows it to
 * set them moving. The tests compare snapshots of the bone and bow positions, and look at the
 * remaining speeds once time has passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/models/BowmanModel.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Bowsiege::BowmanParts;
using Bowsiege::BowmanRig;

namespace {

// A single NaN or infinite component makes the whole vector fail.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A bowman copied from its template onto flat ground, ready to go limp.
class Ragdoll : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    BowmanParts bowman;

    void SetUp() override {
        SceneObject& ground = Make("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        BowmanParts template_ = Bowsiege::BuildBowman(world);
        // The handles are taken from the copy's own BowmanRig, since those in template_ belong to
        // the template.
        bowman = world.Instantiate(*template_.root, Vector3(0), math::Identity())
                     .GetComponent<BowmanRig>()
                     ->parts;
        Frames(2);
    }

    // What a dying unit does: its own collider goes, its bones take over.
    void GoLimp() {
        // No frame runs between these switches, so no physics step sees the loose bones together
        // with the enabled capsule.
        bowman.capsule->SetEnabled(false);
        bowman.body->SetIsKinematic(true);
        for (auto& b : bowman.boneBodies) b->SetIsKinematic(false);
    }

    // The ragdoll's push: every bone spun about the struck point and given the impulse.
    void Push(const Vector3& force, const Vector3& point) {
        Steps(1);
        for (auto& b : bowman.boneBodies) {
            Vector3 r = point - b->CenterOfMass();
            // Normalizing a zero vector would give NaN, which happens for the "dropped" case with
            // its zero force and for a bone centred on the struck point. Otherwise the spin grows
            // with the force and with the sine of the angle to r: force (10, 0, 0) and a point
            // straight above the bone give (0, 0, 10).
            if (glm::length(force) > 0 && glm::length(r) > 0)
                b->SetAngularVelocity(glm::cross(glm::normalize(force), glm::normalize(r)) *
                                      glm::length(force));
            b->AddForce(force, ForceMode::Impulse);
        }
    }

    void Steps(int n) {
        // Waits on the step counter instead of counting frames: at 120 steps and n = 1, frames run
        // until the counter reads at least 121.
        int64_t until = world.GetTimeState().physicsStepCount + n;
        while (world.GetTimeState().physicsStepCount < until) world.Frame();
    }

    // The bones come in the order of boneBodies and the bow last, so equal indices in two
    // snapshots mean the same part.
    std::vector<Vector3> BonePositions() const {
        std::vector<Vector3> out;
        for (auto& b : bowman.boneBodies) out.push_back(b->Position());
        out.push_back(bowman.bow->Position());
        return out;
    }
};

}  // namespace

TEST_F(Ragdoll, KinematicBonesHoldTheStandingPose) {
    std::vector<Vector3> before = BonePositions();
    Seconds(1);
    std::vector<Vector3> after = BonePositions();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(glm::distance(before[i], after[i]), 1e-4f);
}

TEST_F(Ragdoll, AWeightlessRagdollLetGoInItsPoseStaysStill) {
    // Bones that overlap without a joint between them, or joints built out of
    // their limits, would shove the parts apart at once.
    Physics::SetGravity(Vector3(0));
    std::vector<Vector3> before = BonePositions();
    GoLimp();
    Seconds(1);
    std::vector<Vector3> after = BonePositions();
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(glm::distance(before[i], after[i]), 0.02f);
    }
    // A part may still be close to its start while being pushed away, so the remaining speed is
    // checked as well as the distance.
    for (auto& b : bowman.boneBodies) {
        SCOPED_TRACE(b->Owner().Name());
        EXPECT_LT(glm::length(b->Velocity()), 0.05f);
    }
}

TEST_F(Ragdoll, FallsAndSettlesOnTheGroundWithoutComingApart) {
    struct Case {
        const char* what;
        Vector3 force;
        Vector3 point;
    };
    const Case cases[] = {
        {"dropped", Vector3(0), Vector3(0)},
        {"an arrow in the chest", {10, 0, 0}, {0.1f, 1.1f, 0}},
        {"a blast from behind and below", {6, 8, 0}, {-1.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();  // a fresh bowman on the same ground
        const Vector3 start = bowman.root->GetTransform().Position();
        GoLimp();
        // The case's points are relative to the bowman's root and are moved into world space here.
        Push(c.force, c.point + start);
        Seconds(3);

        std::vector<Vector3> p = BonePositions();
        // Has to come before the spread: std::max keeps its first argument when the second is NaN,
        // so a broken position would go unnoticed there.
        for (const Vector3& v : p) ASSERT_TRUE(Finite(v));
        float spread = 0;
        for (const Vector3& a : p)
            for (const Vector3& b : p) spread = std::max(spread, glm::distance(a, b));
        EXPECT_LT(spread, 2.5f) << "the bones stay together";
        for (const Vector3& v : p) {
            EXPECT_GT(v.y, -0.05f) << "nothing falls through the ground";
            EXPECT_LT(v.y, 1.0f) << "the body lies down";
            // Height is replaced by 0, where the bowman was placed, so that mainly the sideways
            // travel is measured.
            EXPECT_LT(glm::distance(Vector3(v.x, 0, v.z), start), 6.0f) << "nothing flies away";
        }
        for (auto& b : bowman.boneBodies) {
            SCOPED_TRACE(b->Owner().Name());
            // A sleeping body has come to rest; the speed limits are for those still awake, which
            // may creep a little.
            if (b->IsSleeping())
                continue;
            EXPECT_LT(glm::length(b->Velocity()), 0.3f);
            EXPECT_LT(glm::length(b->AngularVelocity()), 1.5f);
        }
        // The next bowman is placed at the same spot, so this one is destroyed and a frame is run
        // first.
        world.Destroy(*bowman.root);
        Frames(1);
    }
}

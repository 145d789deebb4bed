/*
 * Checks that a chest loses health from blows, opens once when none is left, reports that through
 * its event and plays its opening animation. The fixture gives each chest a small two-state
 * animator and counts the reports of every chest in one shared counter. Blows take effect at once,
 * while the animation state changes only when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "gameplay/targets/Chest.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using namespace Bowsiege;

namespace {

// A chest whose animator goes from "Closed" to "Open" on the trigger "Open".
class Chests : public testing_support::HeadlessWorld {
protected:
    // The controller must be declared before the chest, because MakeChest hands it to the new
    // animator.
    std::shared_ptr<AnimatorController> controller = MakeController();
    Chest& chest = MakeChest();
    int reports = 0;

    static std::shared_ptr<AnimatorController> MakeController() {
        auto c = std::make_shared<AnimatorController>("Chest");
        c->AddTrigger("Open");
        c->BaseLayer().AddState("Closed");
        c->BaseLayer().AddState("Open");
        c->BaseLayer().AddTransition("Closed", "Open", {{AnimatorCondition::Trigger("Open")}});
        return c;
    }
    Chest& MakeChest() {
        SceneObject& o = Make("Chest");
        auto& animator = o.AddComponent<Animator>(controller);
        auto& c = o.AddComponent<Chest>();
        c.health = 10;
        c.animator = &animator;
        c.OnDestroyChest += [this] { ++reports; };
        return c;
    }
    // A trigger reads as true from the moment it is set until a transition uses it up, so this
    // tells a pending request from one already played.
    bool OpenTriggerSet() const {
        return chest.animator->Parameters().Bool(controller->FindParameter("Open"));
    }
};

}  // namespace

TEST_F(Chests, StartWithTheirHealthAndAnswerAsTheEnemysTargets) {
    Frames(1);
    EXPECT_EQ(chest.Health(), 10.0f);
    EXPECT_EQ(chest.Team(), 1);
    EXPECT_EQ(chest.HitChance(), 1.0f);
}

TEST_F(Chests, OpenOnTheBlowThatEmptiesTheirHealthAndOnlyThen) {
    struct Case {
        std::vector<float> blows;
        bool opens;
        float health;
    };
    const Case table[] = {
        {{3, 3}, false, 4},     {{9.5f}, false, 0.5f}, {{4, 6}, true, 0},  // exactly to zero opens
        {{25}, true, -15},                                                 // overkill opens as well
        {{0, 0, 0}, false, 10},
    };
    for (const Case& c : table) {
        // Each row gets its own chest. They all report to the same counter, so it is reset here;
        // the fixture's own chest is never hit in this test.
        Chest& fresh = MakeChest();
        reports = 0;
        Frames(1);
        for (float blow : c.blows) fresh.Damage({blow, nullptr, Vector3(1), Vector3(1)});
        EXPECT_EQ(fresh.Destroyed(), c.opens) << c.blows.size() << " blows";
        EXPECT_EQ(reports, c.opens ? 1 : 0) << c.blows.size() << " blows";
        // Health is not clamped at zero: one blow of 25 against 10 leaves -15.
        EXPECT_FLOAT_EQ(fresh.Health(), c.health) << c.blows.size() << " blows";
    }
}

TEST_F(Chests, OpenOnceReportOnceAndPlayOpenOnce) {
    Frames(1);
    chest.Damage({10, nullptr, Vector3(0), Vector3(0)});
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(OpenTriggerSet());
    // The animator needs this frame to take the transition to "Open".
    Frames(1);
    EXPECT_EQ(chest.animator->CurrentStateName(), "Open");
    EXPECT_FALSE(OpenTriggerSet()) << "the transition took the trigger";

    // Hits on an open chest change nothing: no report, no new trigger, no health lost.
    chest.Damage({10, nullptr, Vector3(0), Vector3(0)});
    chest.Damage({1, nullptr, Vector3(0), Vector3(0)});
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(OpenTriggerSet());
    EXPECT_FLOAT_EQ(chest.Health(), 0);
}

TEST_F(Chests, WithoutAnAnimatorStillOpenAndReport) {
    // The animator is removed before the first frame, so the chest never runs with one.
    chest.animator = nullptr;
    Frames(1);
    chest.Damage({10, nullptr, Vector3(0), Vector3(0)});
    EXPECT_TRUE(chest.Destroyed());
    EXPECT_EQ(reports, 1);
}

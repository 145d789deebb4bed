/*
 * Checks when an animator layer changes state and what the arm shows meanwhile. A test authors
 * transitions on a controller, attaches an animator to a body, sets parameters, steps frames and
 * then reads the current state name or the arm's transform. Transitions without a duration switch
 * within one frame, which lets most tests count frames exactly. The last test needs no animator:
 * it checks the errors thrown while authoring.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;
using namespace anim_testing;
using testing_support::HeadlessWorld;

namespace {

// States A, B and C on one bone "Arm.L": A holds it at rest, B turns it 90° about y
// and moves it 1 along x, C turns it −90°. Frames are 1/60 s.
class Transitions : public HeadlessWorld {
protected:
    // Comes before `arm`, whose initializer calls it; members initialize in declaration order.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Test");
    BoneId arm = controller->AddBone("Arm.L");
    // Both pointers refer to objects owned by the world and are filled in SetUp, anew for each
    // test.
    SceneObject* body = nullptr;
    Transform* armBone = nullptr;

    // Parameters are declared here because AddTransition rejects a condition on an undeclared one.
    // "A" is added first and is therefore the state a layer starts in unless a test sets another
    // default; having no clip, it leaves the arm at rest.
    void SetUp() override {
        controller->AddTrigger("Go");
        controller->AddTrigger("Back");
        controller->AddFloat("Speed");
        controller->AddBool("Flag");
        AnimatorLayer& base = controller->BaseLayer();
        base.AddState("A");
        base.AddState("B", Hold(arm, 90, math::UP, {1, 0, 0}));
        base.AddState("C", Hold(arm, -90));
        body = &Make("Body");
        armBone = &Make("Arm.L", &body->GetTransform()).GetTransform();
    }
    // Attaches an animator to the shared body. The tests that use it author their transitions
    // first.
    Animator& Play() { return body->AddComponent<Animator>(controller); }
    AnimatorLayer& Base() { return controller->BaseLayer(); }
};

}  // namespace

TEST_F(Transitions, EachConditionKindFiresOnlyWhenItHolds) {
    using C = AnimatorCondition;
    // `set` runs after the animator is attached and before its only frame; `fires` tells whether
    // that frame must end in B.
    struct Case {
        const char* name;
        AnimatorCondition condition;
        std::function<void(Animator&)> set;
        bool fires;
    };
    // Both float comparisons are strict: a "Speed" of exactly 0.5 satisfies neither Greater 0.5
    // nor Less 0.5.
    const Case cases[] = {
        {"trigger set", C::Trigger("Go"), [](Animator& a) { a.SetTrigger("Go"); }, true},
        {"trigger not set", C::Trigger("Go"), [](Animator&) {}, false},
        {"float above", C::Greater("Speed", 0.5f), [](Animator& a) { a.SetFloat("Speed", 0.6f); },
         true},
        {"float at a greater-than threshold", C::Greater("Speed", 0.5f),
         [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        {"float below", C::Less("Speed", 0.5f), [](Animator& a) { a.SetFloat("Speed", 0.4f); },
         true},
        {"float at a less-than threshold", C::Less("Speed", 0.5f),
         [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        {"bool equals true", C::Equals("Flag", true), [](Animator& a) { a.SetBool("Flag", true); },
         true},
        {"bool equals its default false", C::Equals("Flag", false), [](Animator&) {}, true},
        {"bool differs", C::Equals("Flag", true), [](Animator&) {}, false},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's controller with a fresh one, so that each case has just one
        // transition and no earlier case can cause the switch.
        auto controller = std::make_shared<AnimatorController>("Case");
        controller->AddTrigger("Go");
        controller->AddFloat("Speed");
        controller->AddBool("Flag");
        controller->BaseLayer().AddState("A");
        controller->BaseLayer().AddState("B");
        controller->BaseLayer().AddTransition("A", "B", {.conditions = {c.condition}});
        SceneObject& o = Make(c.name);
        Animator& animator = o.AddComponent<Animator>(controller);
        c.set(animator);
        Frames(1);
        EXPECT_EQ(animator.CurrentStateName(), c.fires ? "B" : "A");
    }
    // Unmet conditions are normal and must not be logged.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Transitions, AllConditionsOfATransitionMustHold) {
    Base().AddTransition(
        "A", "B",
        {.conditions = {AnimatorCondition::Trigger("Go"), AnimatorCondition::Greater("Speed", 1)}});
    Animator& animator = Play();
    animator.SetTrigger("Go");
    // "Speed" is still 0, so the transition is refused for three frames. A refusal must not use up
    // the trigger: below, raising "Speed" alone is enough to reach B.
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "A");
    animator.SetFloat("Speed", 2);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "B");
}

TEST_F(Transitions, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    Base().AddTransition("A", "B", {.conditions = {AnimatorCondition::Trigger("Go")}});
    Base().AddTransition("B", "A", {.conditions = {AnimatorCondition::Trigger("Go")}});
    Animator& animator = Play();
    animator.SetTrigger("Go");
    // Both transitions listen to "Go". Were the trigger left set after the first one, the state
    // would flip on every frame; four frames would show that.
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        EXPECT_EQ(animator.CurrentStateName(), "B");  // not back and forth
    }
    animator.SetTrigger("Go");
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        EXPECT_EQ(animator.CurrentStateName(), "A");
    }
}

TEST_F(Transitions, ATriggerWaitsForATransitionThatTestsItUnlessReset) {
    // C leads to A after half a second; only A listens to "Go".
    Base().SetDefaultState("C");
    Base().AddTransition("C", "A", {.exitTime = 0.5f});
    Base().AddTransition("A", "B", {.conditions = {AnimatorCondition::Trigger("Go")}});
    Animator& animator = Play();
    animator.SetTrigger("Go");
    Seconds(1);
    EXPECT_EQ(animator.CurrentStateName(), "B");

    // Setting the controller again, even the same one, starts over in C. B has no transition out,
    // so ending in A below proves the restart.
    animator.SetController(controller);
    animator.SetTrigger("Go");
    // With the trigger cleared, the state stops at A once C has run its half second.
    animator.ResetTrigger("Go");
    Seconds(1);
    EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(Transitions, ExitTimeHoldsATransitionBackUntilThatShareOfTheStateHasPlayed) {
    struct Case {
        const char* name;
        float exitTime;
        float stateSpeed;
        int framesBefore;  // still in A after these
        int framesAfter;   // in B after these
    };
    // Exit time counts in plays of the state, and values above 1 reach into later loops. Half of a
    // one-second clip is 30 frames, 1.5 plays are 90, and half at double speed is 15. Checking one
    // frame to either side leaves room for rounding in the summed time.
    const Case cases[] = {
        {"half of a one-second clip", 0.5f, 1, 29, 31},
        {"the second pass", 1.5f, 1, 89, 91},
        {"a state played twice as fast", 0.5f, 2, 14, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = std::make_shared<AnimatorController>("Exit");
        BoneId bone = controller->AddBone("Arm.L");
        controller->BaseLayer().AddState("A", Hold(bone, 10), c.stateSpeed);
        controller->BaseLayer().AddState("B");
        controller->BaseLayer().AddTransition("A", "B", {.exitTime = c.exitTime});
        SceneObject& o = Make(c.name);
        // Gives the controller's bone an object to bind to below this body.
        Make("Arm.L", &o.GetTransform());
        Animator& animator = o.AddComponent<Animator>(controller);
        Frames(c.framesBefore);
        EXPECT_EQ(animator.CurrentStateName(), "A");
        Frames(c.framesAfter - c.framesBefore);
        EXPECT_EQ(animator.CurrentStateName(), "B");
    }
}

TEST_F(Transitions, ExitTimeAndConditionsTogetherWaitForBoth) {
    Base().AddState("D", Hold(arm, 10));
    Base().SetDefaultState("D");
    Base().AddTransition("D", "B",
                         {.conditions = {AnimatorCondition::Trigger("Go")}, .exitTime = 0.5f});
    Animator& animator = Play();
    animator.SetTrigger("Go");
    // 20 frames are a third of a second, short of the exit time although the trigger is set. After
    // 20 more, two thirds have played and the trigger, still waiting, lets the transition through.
    Frames(20);
    EXPECT_EQ(animator.CurrentStateName(), "D");
    Frames(20);
    EXPECT_EQ(animator.CurrentStateName(), "B");
}

TEST_F(Transitions, ACrossFadeBlendsFromTheOutgoingPoseToTheIncomingOne) {
    Base().AddTransition("A", "B",
                         {.conditions = {AnimatorCondition::Trigger("Go")}, .duration = 0.5f});
    Animator& animator = Play();
    Frames(1);
    animator.SetTrigger("Go");
    // The destination counts as the current state from the first frame of the fade, while its
    // share of the pose is still 0.
    Frames(1);  // the fade begins where A left the arm
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "B");
    EXPECT_NEAR(TurnOf(*armBone), 0, 1e-3f);

    // 15 frames are 0.25 s, half of the fade: 45 of 90° and 0.5 of the 1 unit along x.
    Frames(15);
    EXPECT_NEAR(TurnOf(*armBone), 45, 0.05f);
    EXPECT_NEAR(armBone->LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(animator.IsInTransition());

    // 31 frames since the fade began, one more than its 30, so it is over for certain.
    Frames(16);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(TurnOf(*armBone), 90, 0.05f);
    EXPECT_NEAR(armBone->LocalPosition().x, 1, 1e-5f);
}

TEST_F(Transitions, AnInterruptedCrossFadeCarriesOnFromWhatWasShown) {
    Base().AddTransition("A", "B",
                         {.conditions = {AnimatorCondition::Trigger("Go")}, .duration = 0.5f});
    Base().AddTransition("B", "C",
                         {.conditions = {AnimatorCondition::Trigger("Back")}, .duration = 0.5f});
    Animator& animator = Play();
    animator.SetTrigger("Go");
    // The first frame starts the fade at 0 and the other 15 bring it to 0.25 s of 0.5 s.
    Frames(16);  // half way to B: the arm is turned +45°
    animator.SetTrigger("Back");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "C");
    // The new fade starts from the blended 45° on display. Starting from B's own pose would jump
    // to 90°.
    EXPECT_NEAR(TurnOf(*armBone), 45, 0.05f);  // no jump
    Frames(15);
    // Half way from +45° to −90° about y.
    float yaw = glm::degrees(glm::angle(armBone->LocalRotation())) *
                glm::sign(glm::axis(armBone->LocalRotation()).y);
    // (45 - 90) / 2 = -22.5. TurnOf gives an unsigned angle and could not tell this from +22.5, so
    // the sign is taken from the y part of the rotation axis.
    EXPECT_NEAR(yaw, -22.5f, 0.1f);
}

TEST_F(Transitions, AnyStateTransitionsComeFirstAndSkipTheirOwnStateUnlessAllowed) {
    using C = AnimatorCondition;
    // In A, both this transition and the any-state one below accept "Go". Reaching B shows that
    // the any-state one is tried first, even though it was added later.
    Base().AddTransition("A", "C", {.conditions = {C::Trigger("Go")}});
    Base().AddAnyStateTransition("B", {.conditions = {C::Trigger("Go")}});
    Base().AddTransition("B", "A", {.conditions = {C::Trigger("Go"), C::Equals("Flag", true)}});
    Animator& animator = Play();
    animator.SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "B");

    // Already in B: the any-state transition leaves the trigger for another one.
    animator.SetTrigger("Go");
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    // Only the flag changes here, so the move to A depends on "Go" still being set. Had the
    // skipped any-state transition consumed it, the state would remain B.
    animator.SetBool("Flag", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(Transitions, AnAnyStateTransitionAllowedToItsOwnStateRestartsIt) {
    Base().AddAnyStateTransition(
        "B", {.conditions = {AnimatorCondition::Trigger("Go")}, .canTransitionToSelf = true});
    Animator& animator = Play();
    animator.SetTrigger("Go");
    Frames(30);
    // The first of the 30 frames enters B at time 0, which leaves 29 to advance it.
    EXPECT_NEAR(animator.NormalizedTime(), 29.0f / 60, 1e-4f);
    animator.SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    // The state name alone cannot show a restart from B into B; the time going back to 0 does.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0);
}

TEST_F(Transitions, AuthoringMistakesThrowNamingTheFix) {
    struct Case {
        const char* name;
        std::function<void()> author;
        std::string message;
    };
    using C = AnimatorCondition;
    // Each entry has one mistake and is otherwise acceptable. The unknown destination, for
    // example, comes with an exit time, so the check for transitions that always fire cannot be
    // what rejects it.
    const Case cases[] = {
        {"unknown destination", [&] { Base().AddTransition("A", "Z", {.exitTime = 1}); },
         "Animator controller 'Test': layer 'Base' has no destination state named \"Z\"; add it "
         "with AddState first"},
        {"unknown parameter",
         [&] { Base().AddTransition("A", "B", {.conditions = {C::Trigger("Shot")}}); },
         "Animator controller 'Test': transition A -> B names no parameter \"Shot\"; declare it "
         "with AddTrigger, AddFloat or AddBool"},
        {"wrong kind of parameter",
         [&] { Base().AddTransition("A", "B", {.conditions = {C::Greater("Flag", 0)}}); },
         "Animator controller 'Test': transition A -> B tests \"Flag\" as a float, but it is a "
         "bool"},
        {"a transition that always fires", [&] { Base().AddTransition("A", "B", {}); },
         "Animator controller 'Test': transition A -> B has neither a condition nor an exit time "
         "and would fire every frame"},
        {"a duplicate state", [&] { Base().AddState("A"); },
         "Animator controller 'Test': layer 'Base' already has a state named \"A\""},
        {"a mirror parameter that is no bool", [&] { controller->SetMirrorParameter("Speed"); },
         "Animator controller 'Test': the mirror parameter \"Speed\" must be a bool declared with "
         "AddBool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.author();
            // Reached only when the call returns normally. The failure is not fatal, so the
            // remaining cases still run; an exception of another type is not caught here and fails
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            // Compares the text by content, since one side is a std::string, and in full, so a
            // change of wording in a message must be made here too.
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

/*
 * Plays the bowman's controller in a headless world and checks which state it is in and where its
 * bones end up. The fixture builds one body with an Animator for each test; a test then sets
 * triggers and floats, steps time with Frames or Seconds, and reads states and bone positions.
 * State names asked for without an index belong to the layer that idles, aims and shoots, those
 * asked for with 1 to the layer that flinches. A trigger shows its effect only once time has been
 * stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;
using namespace anim_testing;
using testing_support::HeadlessWorld;
namespace names = engine::bowman;

namespace {

// A bowman at rest driven by the unit's controller. Frames are 1/60 s.
class Bowman : public HeadlessWorld {
protected:
    // Goes into the controller and also supplies the waits below, so a changed duration or fade
    // moves both together.
    BowmanMotion motion;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        body = &BuildBowman(world);
        animator = &body->AddComponent<Animator>(MakeBowmanController({}, motion));
    }
    // Into the aim state with the bow drawn to `power`, the fade done.
    void AimAt(float power) {
        animator->SetTrigger(names::START_AIM);
        animator->SetFloat(names::POWER, power);
        // The extra 0.1 s is six frames beyond the fade, so later readings see the pure aim pose
        // and not a blend with the state before.
        Seconds(motion.aimFade + 0.1);
    }
    Vector3 At(const char* bone) const { return InBody(*body, bone); }
};

}  // namespace

TEST_F(Bowman, AimsOnStartAimShootsOnShootAndReturnsToIdle) {
    LogCapture log;
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), names::IDLE_STATE);
    AimAt(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), names::AIM_STATE);
    animator->SetTrigger(names::SHOOT);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), names::SHOOT_STATE);
    // The two waits bracket the end of the shot: with the frame already run, the first stops about
    // 0.03 s short of shootDuration and the second about 0.07 s past it.
    Seconds(motion.shootDuration - 0.05);
    EXPECT_EQ(animator->CurrentStateName(), names::SHOOT_STATE);
    Seconds(0.1);
    EXPECT_EQ(animator->CurrentStateName(), names::IDLE_STATE);
    // The next aim starts from idle again.
    AimAt(0.2f);
    EXPECT_EQ(animator->CurrentStateName(), names::AIM_STATE);
    // The capture was opened before the first frame, so one message from any step of the cycle
    // fails the test.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Bowman, PowerDrawsTheStringHandBackWhileTheBowArmHoldsStill) {
    AimAt(0);
    Vector3 bowAtRest = At("Hand.L");
    Vector3 stringLoose = At("Hand.R");
    animator->SetFloat(names::POWER, 1);
    Frames(1);
    Vector3 stringDrawn = At("Hand.R");

    // The bow arm reaches forward at shoulder height, whatever the power.
    Vector3 shoulder = At("UpperArm.L");
    EXPECT_GT(At("Hand.L").z, shoulder.z + 0.45f);
    EXPECT_NEAR(At("Hand.L").y, shoulder.y, 0.1f);
    // Far tighter than the other bounds: going from power 0 to 1 may not move the bow hand at all.
    EXPECT_NEAR(glm::distance(At("Hand.L"), bowAtRest), 0, 1e-5f);
    // Drawn back along the arrow, to about shoulder height, behind the bow hand.
    EXPECT_LT(stringDrawn.z, stringLoose.z - 0.15f);
    EXPECT_LT(stringDrawn.z, At("Hand.L").z - 0.4f);
    EXPECT_NEAR(stringDrawn.y, shoulder.y, 0.15f);
    // Half power is in between.
    animator->SetFloat(names::POWER, 0.5f);
    Frames(1);
    EXPECT_LT(At("Hand.R").z, stringLoose.z);
    EXPECT_GT(At("Hand.R").z, stringDrawn.z);
}

TEST_F(Bowman, TheBowStandsUprightInTheRaisedHand) {
    Vector3 restUp = Bone(*body, "Bow").Up();
    AimAt(1);
    Vector3 up = Bone(*body, "Bow").Up();
    // The cosine falls as the angle grows, so a dot product above it means a tilt below bowCant
    // plus one degree.
    EXPECT_GT(glm::dot(up, restUp), std::cos(glm::radians(motion.bowCant + 1)));
}

TEST_F(Bowman, ShootingSnapsTheStringHandBackAndTakingDamageJoltsTheBodyBack) {
    AimAt(0.8f);
    Vector3 stringInAim = At("Hand.R");
    Vector3 bowInAim = At("Hand.L");
    animator->SetTrigger(names::SHOOT);
    // Waits out the fade and then a fifth of the shot, so the pose read is the shot's own.
    Seconds(motion.shootFade + 0.2f * motion.shootDuration);
    // The string hand flies back past the draw, the bow arm dips.
    EXPECT_LT(At("Hand.R").z, stringInAim.z - 0.1f);
    EXPECT_LT(At("Hand.L").y, bowInAim.y - 0.03f);

    // Lets the shot end and idle return, so that the head is measured from rest and not from the
    // recoil.
    Seconds(1);
    float headAtIdle = At("Head").z;
    animator->SetTrigger(names::TAKE_DAMAGE);
    Seconds(motion.flinchFade + 0.2f * motion.flinchDuration);
    EXPECT_EQ(animator->CurrentStateName(1), names::FLINCH_STATE);
    EXPECT_LT(At("Head").z, headAtIdle - 0.1f);
}

TEST_F(Bowman, AFlinchPlaysOverTheAimAndLeavesItAsItWas) {
    AimAt(0.7f);
    Vector3 string = At("Hand.R");
    Vector3 head = At("Head");
    animator->SetTrigger(names::TAKE_DAMAGE);
    Seconds(0.1);
    EXPECT_GT(glm::distance(At("Head"), head), 0.05f);
    EXPECT_EQ(animator->CurrentStateName(), names::AIM_STATE);

    // Covers the flinch with a fade at either end; the 0.1 s already run is the margin.
    Seconds(motion.flinchDuration + 2 * motion.flinchFade);
    EXPECT_EQ(animator->CurrentStateName(1), names::CALM_STATE);
    EXPECT_EQ(animator->CurrentStateName(), names::AIM_STATE);
    EXPECT_NEAR(glm::distance(At("Head"), head), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(At("Hand.R"), string), 0, 1e-4f);
}

TEST_F(Bowman, ASecondHitRestartsTheFlinch) {
    animator->SetTrigger(names::TAKE_DAMAGE);
    Seconds(0.25);
    float late = animator->NormalizedTime(1);
    animator->SetTrigger(names::TAKE_DAMAGE);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(1), names::FLINCH_STATE);
    // Playing on would have raised the normalized time, so a smaller value proves the restart; the
    // state's name alone would be the same either way.
    EXPECT_LT(animator->NormalizedTime(1), late);
}

TEST_F(Bowman, IdleBreathesSubtly) {
    Frames(1);
    Vector3 hips = At("Hips");
    Seconds(motion.breathPeriod / 4);
    float rise = At("Hips").y - hips.y;
    EXPECT_GT(rise, 0.5f * motion.breathHeight);
    EXPECT_LT(rise, 2 * motion.breathHeight);
}

TEST_F(Bowman, TheEnemySideIsTheMirrorImage) {
    SceneObject& enemy = BuildBowman(world, "Enemy");
    // Moved and turned so that the comparison holds only for positions taken relative to each
    // body.
    enemy.GetTransform().SetPositionAndRotation({10, 0, 0}, math::AngleAxis(180, math::UP));
    Animator& mirrored = enemy.AddComponent<Animator>(MakeBowmanController({}, motion));
    mirrored.SetBool(names::MIRROR, true);
    // Both get the same input before any frame has run, which keeps their poses in step for the
    // 1e-4 comparison.
    for (Animator* a : {animator, &mirrored}) {
        a->SetTrigger(names::START_AIM);
        a->SetFloat(names::POWER, 0.9f);
    }
    Seconds(1);

    auto reflect = [](Vector3 p) { return Vector3(-p.x, p.y, p.z); };
    for (auto [mine, theirs] : {std::pair{"Hand.L", "Hand.R"}, std::pair{"Hand.R", "Hand.L"},
                                std::pair{"Shin.L", "Shin.R"}, std::pair{"Head", "Head"}}) {
        SCOPED_TRACE(mine);
        EXPECT_NEAR(glm::distance(InBody(enemy, theirs), reflect(At(mine))), 0, 1e-4f);
    }
    // The bow stays in the left hand's bones, so the mirrored bow arm is the right one.
    EXPECT_GT(InBody(enemy, "Hand.R").z, 0.5f);
}

TEST_F(Bowman, ACustomRigNamesItsOwnBones) {
    BowmanRig rig;
    rig.upperArmL = "Arm_L";
    rig.upperArmR = "Arm_R";
    SceneObject& other = Make("Other");
    Transform& arm = Make("Arm_L", &other.GetTransform()).GetTransform();
    // Opened before the Animator exists, so a warning is caught whether it comes on adding the
    // component or on a later frame.
    LogCapture log;
    Animator& a = other.AddComponent<Animator>(MakeBowmanController(rig, motion));
    a.SetTrigger(names::START_AIM);
    Seconds(1);
    EXPECT_GT(TurnOf(arm), 45) << "the arm of the custom name is raised";
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Animator on 'Other': no bone named \"Arm_R\" below it"));
    EXPECT_FALSE(
        log.Contains(LogLevel::Warning, "Animator on 'Other': no bone named \"Arm_L\" below it"));
    const AnimatorController& c = *a.Controller();
    // The map goes from a bone's index to that of its opposite, and pairs the two custom names
    // even though the scene has no Arm_R.
    EXPECT_EQ(c.MirrorMap()[size_t(c.FindBone("Arm_L"))], c.FindBone("Arm_R"));
}

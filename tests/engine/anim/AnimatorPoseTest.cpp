/*
 * Checks how an animator turns a controller's clips into bone transforms, by stepping a headless
 * world frame by frame and reading the bones back. The tests mostly share a controller whose one
 * base state computes the left arm's pose from the float "Lean", so setting that parameter and
 * running a frame picks the expected pose. At full lean the two turns combine to about 91.7°,
 * hence the checks for more than 80°. Small components write bones or parameters at a chosen point
 * of the frame, and a world system records the rotation present at render time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;
using namespace anim_testing;
using testing_support::HeadlessWorld;

namespace {

// A body with two arms and hands, the arms at shoulder height either side:
// "Lean" (0..1) swings the left arm out by up to 20°, then forward by up to
// 90°, and lifts it a little.
class Posing : public HeadlessWorld {
protected:
    // Declared before the ids below because members initialize in declaration order and each id
    // comes from a call on this controller.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Arms");
    BoneId armL = controller->AddBone("Arm.L");
    BoneId armR = controller->AddBone("Arm.R");
    ParameterId lean = controller->AddFloat("Lean");

    // "Mirror" is declared before it is named as the mirror parameter, since naming anything but a
    // declared bool throws. The clip reads "Lean" through its id at every evaluation, so one state
    // covers the whole range of poses.
    void SetUp() override {
        controller->AddBool("Mirror");
        controller->SetMirrorParameter("Mirror");
        controller->BaseLayer().AddState(
            "Lean", {"Lean", 1, true, [this](const ClipInput& in, Pose& p) {
                         float l = in.parameters.Float(lean);
                         // Turns compose in call order, the later one on the left: out about z
                         // first, then forward about x. Swapping the two calls would give another
                         // pose than the products the tests compare with.
                         p.Rotate(armL, math::AngleAxis(-20 * l, math::FORWARD));
                         p.Rotate(armL, math::AngleAxis(-90 * l, math::RIGHT));
                         // At l = 1 this takes the arm from (-0.2, 1.4, 0) to (-0.2, 1.5, 0.05).
                         p.Move(armL, {0, 0.1f * l, 0.05f * l});
                     }});
    }
    // Adds the arms and hands below `onto` when given, which lets a template be filled the same
    // way as a live object; otherwise makes a new object called `name`. Side -1 gives ".L" at x =
    // -0.2, and each hand hangs 0.6 below its arm.
    SceneObject& Body(const std::string& name = "Body", SceneObject* onto = nullptr) {
        SceneObject& body = onto ? *onto : Make(name);
        for (float side : {-1.0f, 1.0f}) {
            std::string s = side < 0 ? ".L" : ".R";
            Transform& arm = world.CreateObject("Arm" + s, &body.GetTransform()).GetTransform();
            arm.SetLocalPosition({0.2f * side, 1.4f, 0});
            world.CreateObject("Hand" + s, &arm).GetTransform().SetLocalPosition({0, -0.6f, 0});
        }
        return body;
    }
};

// Writes a bone at one point of the frame, and notes what the renderer would see.
class BoneWriter : public Cloneable<BoneWriter> {
public:
    enum class When { Update, LateUpdate };
    When when = When::LateUpdate;
    // To be assigned before the first frame runs, as the hook selected by `when` dereferences it
    // without a test.
    Ref<Transform> bone;
    Quaternion rotation = math::AngleAxis(30, math::FORWARD);

protected:
    void Update() override {
        if (when == When::Update)
            bone->SetLocalRotation(rotation);
    }
    void LateUpdate() override {
        if (when == When::LateUpdate)
            bone->SetLocalRotation(rotation);
    }
};

// Sets the parameter from inside the frame rather than before it, to show whether the animation of
// that same frame already reads it.
class LeanSetter : public Cloneable<LeanSetter> {
public:
    Ref<Animator> animator;

protected:
    void Update() override { animator->SetFloat("Lean", 1); }
};

// Reads the bone in Render, after the update hooks and the animation have run, so `seen` is what
// the frame ends up showing. With no bone to read it keeps the last value.
class RenderProbe final : public WorldSystem {
public:
    explicit RenderProbe(World&) {}
    void Render() override {
        if (bone)
            seen = bone->LocalRotation();
    }
    Ref<Transform> bone;
    Quaternion seen = math::Identity();
};

// Compares by the angle between the rotations, with 0.05° of slack for rounding, instead of
// component by component.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return math::Angle(a, b) < 0.05f;
}

}  // namespace

TEST_F(Posing, ClipsTurnAndMoveBonesFromTheirRestPose) {
    SceneObject& body = Body();
    Transform& arm = Bone(body, "Arm.L");
    Quaternion rest = math::AngleAxis(30, math::FORWARD);
    // Turned before the animator's first frame, so that these 30° count as the arm's rest rotation
    // and the clip's turns go on top of them.
    arm.SetLocalRotation(rest);
    Animator& animator = body.AddComponent<Animator>(controller);
    animator.SetFloat("Lean", 1);
    Frames(1);
    Quaternion offset = math::AngleAxis(-90, math::RIGHT) * math::AngleAxis(-20, math::FORWARD);
    // The offset stands left of the rest rotation, so the clip turns the arm about the body's axes
    // and not about the arm's own, already tilted ones.
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), offset * rest));
    EXPECT_NEAR(glm::distance(arm.LocalPosition(), Vector3(-0.2f, 1.5f, 0.05f)), 0, 1e-5f);
    // A float drives the pose from one frame to the next.
    animator.SetFloat("Lean", 0);
    Frames(1);
    // Back at rest exactly: each frame's offsets apply to the kept rest pose. If they were added
    // to the previous frame's result, the arm would stay turned.
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), rest));
    EXPECT_NEAR(glm::distance(arm.LocalPosition(), Vector3(-0.2f, 1.4f, 0)), 0, 1e-6f);
}

TEST_F(Posing, OffsetsTurnAboutTheCharactersAxesWhateverTheBonesOwnFrames) {
    // The same lean on a body whose arm hangs from a turned shoulder joint, and
    // whose whole self is turned in the world: the hand ends where it does on
    // the plain body, seen from each body's own frame.
    SceneObject& plain = Body("Plain");
    SceneObject& turned = Make("Turned");
    turned.GetTransform().SetPositionAndRotation({5, 0, 0}, math::AngleAxis(90, math::UP));
    // The joint takes the arm's usual place and the arm sits at its origin, so both bodies have
    // the arm at the same point while its parent frame is turned by 40° and 90°.
    Transform& shoulder = world.CreateObject("Shoulder", &turned.GetTransform()).GetTransform();
    shoulder.SetLocalPosition({-0.2f, 1.4f, 0});
    shoulder.SetLocalRotation(math::AngleAxis(-90, math::UP) * math::AngleAxis(40, math::RIGHT));
    Transform& arm = world.CreateObject("Arm.L", &shoulder).GetTransform();
    // Takes "0.6 straight down" from the body's frame to world space and then into the arm's
    // frame. The hand thus rests at the same body-relative point as on the plain body, and a
    // difference after the lean can only come from the animation.
    world.CreateObject("Hand.L", &arm)
        .GetTransform()
        .SetLocalPosition(
            arm.InverseTransformDirection(turned.GetTransform().TransformDirection({0, -0.6f, 0})));
    for (SceneObject* body : {&plain, &turned})
        body->AddComponent<Animator>(controller).SetFloat("Lean", 1);
    Frames(1);
    // InBody removes each body's own position and turn, so the 5 units and 90° between the two do
    // not enter the comparison.
    EXPECT_NEAR(glm::distance(InBody(turned, "Hand.L"), InBody(plain, "Hand.L")), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(InBody(turned, "Arm.L"), InBody(plain, "Arm.L")), 0, 1e-4f);
}

TEST_F(Posing, LoopingClipsStartOverAndHeldClipsStayAtTheirEnd) {
    struct Case {
        bool loop;
        float degreesAfterOneAndAQuarterSeconds;
    };
    // 75 frames of 1/60 s are 1.25 s of a one-second clip. Looping, the normalized time wraps to
    // 0.25 and gives 90 * 0.25 = 22.5°; held, it stops at 1 and gives 90°.
    for (const Case c : {Case{true, 22.5f}, Case{false, 90}}) {
        SCOPED_TRACE(c.loop ? "loop" : "hold");
        auto sweep = std::make_shared<AnimatorController>("Sweep");
        BoneId bone = sweep->AddBone("Arm.L");
        sweep->BaseLayer().AddState(
            "Sweep", {"Sweep", 1, c.loop, [=](const ClipInput& in, Pose& p) {
                          p.Rotate(bone, math::AngleAxis(90 * in.normalizedTime, math::UP));
                      }});
        SceneObject& body = Body(c.loop ? "Looping" : "Holding");
        body.AddComponent<Animator>(sweep);
        Frames(75);
        // One frame is worth 1.5° here, far above the tolerance, so a single frame too many or too
        // few would fail the looping case.
        EXPECT_NEAR(TurnOf(Bone(body, "Arm.L")), c.degreesAfterOneAndAQuarterSeconds, 0.05f);
    }
}

TEST_F(Posing, MirroringGivesEachSideTheOtherSidesReflectedPose) {
    SceneObject& player = Body("Player");
    SceneObject& enemy = Body("Enemy");
    enemy.GetTransform().SetPosition({5, 0, 0});
    player.AddComponent<Animator>(controller).SetFloat("Lean", 0.8f);
    // Both animators share one controller, yet only this one is mirrored: parameter values belong
    // to the animator, not to the controller.
    Animator& mirrored = enemy.AddComponent<Animator>(controller);
    mirrored.SetFloat("Lean", 0.8f);
    mirrored.SetBool("Mirror", true);
    Frames(1);

    // Reflects across the body's x = 0 plane, which swaps left and right but leaves height and
    // forward reach alone.
    auto reflect = [](Vector3 p) { return Vector3(-p.x, p.y, p.z); };
    EXPECT_NEAR(glm::distance(InBody(enemy, "Hand.R"), reflect(InBody(player, "Hand.L"))), 0,
                1e-5f);
    EXPECT_NEAR(glm::distance(InBody(enemy, "Hand.L"), reflect(InBody(player, "Hand.R"))), 0,
                1e-5f);
    EXPECT_NEAR(InBody(enemy, "Hand.L").z, 0, 1e-6f);  // the other arm hangs at rest
    // At a lean of 0.8 the hand is swung 72° forward and ends at a z of about 0.59, so 0.4 leaves
    // room while still ruling out a hand at rest or behind the body.
    EXPECT_GT(InBody(enemy, "Hand.R").z, 0.4f);        // swung forward, not back
}

TEST_F(Posing, MirrorBonesPairByTheirSideSuffixOrByAnExplicitPair) {
    // A controller of its own with no animator: the mirror map can be read as soon as bones are
    // added. Sides are added in both orders, left first for the upper arms and right first for the
    // hands, and pair up either way.
    AnimatorController c("Names");
    BoneId upperL = c.AddBone("UpperArm.L");
    BoneId handR = c.AddBone("Hand_R");
    BoneId handL = c.AddBone("Hand_L");
    BoneId upperR = c.AddBone("UpperArm.R");
    BoneId head = c.AddBone("Head");
    BoneId sword = c.AddBone("Sword");
    BoneId shield = c.AddBone("Shield");
    BoneId mixed = c.AddBone("Foot.R_");
    EXPECT_EQ(c.MirrorMap()[size_t(upperL)], upperR);
    EXPECT_EQ(c.MirrorMap()[size_t(upperR)], upperL);
    EXPECT_EQ(c.MirrorMap()[size_t(handL)], handR);
    EXPECT_EQ(c.MirrorMap()[size_t(head)], head);
    // The side mark must end the name. In "Foot.R_" a character follows it, so the bone maps to
    // itself, as "Head" does.
    EXPECT_EQ(c.MirrorMap()[size_t(mixed)], mixed);
    // Pairs two names without a side suffix, and the map is written in both directions.
    c.SetMirrorPair("Sword", "Shield");
    EXPECT_EQ(c.MirrorMap()[size_t(sword)], shield);
    EXPECT_EQ(c.MirrorMap()[size_t(shield)], sword);
    // Re-pairing a bone frees its old partner.
    c.SetMirrorPair("Sword", "Head");
    // Without this release "Shield" would still point at "Sword" while "Sword" points at "Head",
    // and the map would no longer be its own inverse.
    EXPECT_EQ(c.MirrorMap()[size_t(shield)], shield);
    EXPECT_EQ(c.MirrorMap()[size_t(head)], sword);
}

TEST_F(Posing, AnAdditiveLayerAddsItsPoseTimesItsWeight) {
    controller->AddTrigger("Flinch");
    AnimatorLayer& overlay = controller->AddLayer("Overlay", 0.5f);
    // The first state added is where the layer starts. It has no clip and so adds nothing until
    // the trigger moves the layer on.
    overlay.AddState("Calm");
    overlay.AddState("Flinch", Hold(armR, 40, math::RIGHT, {0, 0, -0.2f}));
    overlay.AddTransition("Calm", "Flinch", {.conditions = {AnimatorCondition::Trigger("Flinch")}});
    SceneObject& body = Body();
    Animator& animator = body.AddComponent<Animator>(controller);
    animator.SetFloat("Lean", 1);
    animator.SetTrigger("Flinch");
    Frames(1);
    Transform& right = Bone(body, "Arm.R");
    EXPECT_EQ(animator.CurrentStateName(1), "Flinch");
    EXPECT_EQ(animator.CurrentStateName(0), "Lean");
    // Layer 1 weighs 0.5, so the 40° turn shows as 20° and the move of -0.2 as -0.1.
    EXPECT_NEAR(TurnOf(right), 20, 0.05f);
    EXPECT_NEAR(right.LocalPosition().z, -0.1f, 1e-6f);
    EXPECT_NEAR(Bone(body, "Arm.L").LocalPosition().y, 1.5f, 1e-6f);  // the base layer still poses

    // A weight set on the animator takes the place of the 0.5 authored on the layer, and the next
    // frame shows the full 40°.
    animator.SetLayerWeight(1, 1);
    Frames(1);
    EXPECT_NEAR(TurnOf(right), 40, 0.05f);
}

TEST_F(Posing, ACopyPosesItsOwnBonesNotTheOriginals) {
    struct Case {
        const char* name;
        bool fromTemplate;
    };
    // A template is not animated itself, so its copy has to find its bones from scratch; the live
    // original has already bound its bones when it is copied.
    for (const Case c : {Case{"template, never bound", true}, Case{"live, bound", false}}) {
        SCOPED_TRACE(c.name);
        SceneObject& original =
            c.fromTemplate ? Body("", &world.CreateTemplate("Soldier")) : Body("Soldier");
        Animator& animator = original.AddComponent<Animator>(controller);
        animator.SetFloat("Lean", 0.25f);
        Frames(1);

        SceneObject& copy = world.Instantiate(original);
        Animator& copied = *copy.GetComponent<Animator>();
        EXPECT_FLOAT_EQ(copied.GetFloat("Lean"), 0.25f);  // the configuration comes along
        copied.SetFloat("Lean", 1);
        Frames(1);
        Quaternion full = math::AngleAxis(-90, math::RIGHT) * math::AngleAxis(-20, math::FORWARD);
        EXPECT_NEAR(TurnOf(Bone(copy, "Arm.L")), math::Angle(full, math::Identity()), 0.05f);
        float originalTurn = TurnOf(Bone(original, "Arm.L"));
        // The template's arm has not moved at all. The live original still plays its own lean of
        // 0.25, a turn of about 23°, and would read about 91.7° if the copy's value reached it.
        EXPECT_LT(originalTurn, c.fromTemplate ? 0.05f : 30.0f);

        // The copy keeps going on its own once the original is gone.
        if (!c.fromTemplate)
            world.Destroy(original);
        // Lets the deferred destruction take effect before the copy is driven again.
        Frames(1);
        copied.SetFloat("Lean", 0);
        Frames(1);
        // The live original was copied with its arm turned by about 23°. Ending at 0 shows that
        // the copy returns to the true rest pose and not to the pose it was copied in.
        EXPECT_NEAR(TurnOf(Bone(copy, "Arm.L")), 0, 0.05f);
        world.Destroy(copy);
        Frames(1);
    }
}

TEST_F(Posing, TheAnimationRunsAfterUpdateAndBeforeLateUpdate) {
    struct Case {
        const char* name;
        BoneWriter::When when;
        bool writeWins;
    };
    const Case cases[] = {
        {"a write in Update is overwritten", BoneWriter::When::Update, false},
        {"a write in LateUpdate reaches the render", BoneWriter::When::LateUpdate, true},
    };
    RenderProbe& probe = world.System<RenderProbe>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& body = Body(c.name);
        Transform& arm = Bone(body, "Arm.L");
        body.AddComponent<Animator>(controller).SetFloat("Lean", 1);
        BoneWriter& writer = body.AddComponent<BoneWriter>();
        writer.when = c.when;
        writer.bone = &arm;
        probe.bone = &arm;
        Frames(2);
        // The writer's 30° about z is far from the full lean, so a match with `seen` means that
        // the writer had the last word and a mismatch that the animation did.
        EXPECT_EQ(SameRotation(probe.seen, writer.rotation), c.writeWins);
        world.Destroy(body);
        Frames(1);
    }
}

TEST_F(Posing, AnOnPosedHandlerOverridesTheAnimation) {
    SceneObject& body = Body();
    Transform& arm = Bone(body, "Arm.L");
    Animator& animator = body.AddComponent<Animator>(controller);
    animator.SetFloat("Lean", 1);
    Quaternion bent = math::AngleAxis(25, math::UP);
    // The handler runs once the frame's pose is on the bones and before rendering, so a rotation
    // set here lasts until the next frame's pose is written.
    animator.OnPosed += [&] { arm.SetLocalRotation(bent); };
    RenderProbe& probe = world.System<RenderProbe>();
    probe.bone = &arm;
    Frames(1);
    EXPECT_TRUE(SameRotation(probe.seen, bent));
}

TEST_F(Posing, ParametersSetInUpdateShowInTheSameFrame) {
    SceneObject& body = Body();
    Animator& animator = body.AddComponent<Animator>(controller);
    body.AddComponent<LeanSetter>().animator = &animator;
    Frames(1);
    // With one frame run, a parameter picked up a frame late would leave the arm at 0°.
    EXPECT_GT(TurnOf(Bone(body, "Arm.L")), 80);
}

TEST_F(Posing, UnknownOrMistypedParameterNamesAreReportedOncePerAnimator) {
    LogCapture log;
    SceneObject& body = Body();
    Animator& animator = body.AddComponent<Animator>(controller);
    // Three rounds of six calls yield only three warnings: one for the unknown name, whichever
    // call used it, and one for each wrong kind "Lean" is used as. Reads of an unknown name give 0
    // or false.
    for (int i = 0; i < 3; ++i) {
        animator.SetTrigger("Nope");
        animator.SetFloat("Nope", 1);
        animator.SetTrigger("Lean");
        animator.SetBool("Lean", true);
        EXPECT_FLOAT_EQ(animator.GetFloat("Nope"), 0);
        EXPECT_FALSE(animator.GetBool("Nope"));
        Frames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Body': no parameter named \"Nope\""), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Animator on 'Body': \"Lean\" is a float parameter, not a trigger"),
              1u);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Animator on 'Body': \"Lean\" is a float parameter, not a bool"),
              1u);
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_FLOAT_EQ(animator.GetFloat("Lean"), 0);  // the mistyped writes changed nothing

    // A second animator on the same controller warns again, so what has been reported is
    // remembered per animator.
    SceneObject& other = Body("Other");
    other.AddComponent<Animator>(controller).SetTrigger("Nope");
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Animator on 'Other': no parameter named \"Nope\""));
}

TEST_F(Posing, AMissingBoneOrControllerIsReportedOnceAndTheRestStillPlays) {
    LogCapture log;
    SceneObject& body = Body();
    // Removed at once and before the animator exists, so the bone lookup already misses it.
    world.DestroyImmediate(Bone(body, "Arm.R").Owner());
    Animator& animator = body.AddComponent<Animator>(controller);
    animator.SetFloat("Lean", 1);
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Body': no bone named \"Arm.R\" below it"),
              1u);
    EXPECT_GT(TurnOf(Bone(body, "Arm.L")), 80);

    SceneObject& bare = Make("Bare");
    // Without a controller, setters are harmless and the state name is empty. Two setters and a
    // frame still add up to a single warning.
    Animator& empty = bare.AddComponent<Animator>();
    empty.SetTrigger("Go");
    empty.SetFloat("Lean", 1);
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Bare' has no controller"), 1u);
    EXPECT_EQ(empty.CurrentStateName(), "");
}

TEST_F(Posing, ADisabledAnimatorLeavesTheBonesWhereTheyAre) {
    SceneObject& body = Body();
    Transform& arm = Bone(body, "Arm.L");
    Animator& animator = body.AddComponent<Animator>(controller);
    animator.SetFloat("Lean", 1);
    Frames(1);
    Quaternion posed = arm.LocalRotation();
    animator.SetEnabled(false);
    // Parameters are still stored while the animator is disabled, though no pose is written. The
    // first frame after enabling therefore shows a lean of 0.
    animator.SetFloat("Lean", 0);
    Frames(3);
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), posed));
    animator.SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(TurnOf(arm), 0, 0.05f);
}

TEST_F(Posing, BonesDestroyedWhilePlayingAreSkipped) {
    SceneObject& body = Body();
    Animator& animator = body.AddComponent<Animator>(controller);
    int posed = 0;
    animator.OnPosed += [&] { ++posed; };
    animator.SetFloat("Lean", 1);
    Frames(2);
    // Destroyed at the end of the next frame, so the animator meets one frame with the bone and
    // one without it; the right arm below goes at once, between frames.
    world.Destroy(Bone(body, "Arm.L").Owner());
    Frames(2);
    world.DestroyImmediate(Bone(body, "Arm.R").Owner());
    animator.SetBool("Mirror", true);  // the mirrored pose lands on the gone right arm
    Frames(2);
    // Three runs of two frames: the handler fires every frame even with both arms gone.
    EXPECT_EQ(posed, 6);
    Quaternion full = math::AngleAxis(-90, math::RIGHT) * math::AngleAxis(-20, math::FORWARD);
    // The pose is computed for the right arm although no object is left to receive it, so a
    // missing bone affects the writing only.
    EXPECT_NEAR(math::Angle(animator.CurrentPose()[armR].rotation, math::Identity()),
                math::Angle(full, math::Identity()), 0.05f);
    world.Destroy(body);  // at the end of the frame: this one still plays
    Frames(2);
    EXPECT_EQ(posed, 7);
}

TEST_F(Posing, AnAnimatorRemovedWhileTheOthersAreEvaluatedIsNotTouched) {
    SceneObject& first = Body("First");
    SceneObject& second = Body("Second");
    SceneObject& third = Body("Third");
    Animator& a = first.AddComponent<Animator>(controller);
    second.AddComponent<Animator>(controller);
    third.AddComponent<Animator>(controller).SetFloat("Lean", 1);
    // Removes the second animator in the middle of the pass that evaluates all three. The handler
    // fires again on the second frame, when the component is already gone, hence the null test.
    a.OnPosed += [&] {
        if (Animator* victim = second.GetComponent<Animator>())
            world.DestroyImmediate(*victim);
    };
    Frames(2);
    EXPECT_EQ(second.GetComponent<Animator>(), nullptr);
    EXPECT_GT(TurnOf(Bone(third, "Arm.L")), 80);  // the one after it still played
}

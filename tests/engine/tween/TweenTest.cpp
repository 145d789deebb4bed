/*
 * Drives tweens, punches, shakes, delayed calls and sequences one frame at a time and checks the
 * values, callbacks and state they leave behind. A test makes a tween on a transform or on a
 * getter and setter pair, sets its options through chained calls, then lets Frames(n) advance the
 * world. Timing is written as frame counts, so 30 frames are half a second and 60 are a full one.
 * Checks in mid-flight allow a small tolerance, while many of the checks at the end ask for the
 * exact target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Frames are 1/60 s on the virtual clock.
class Tweening : public HeadlessWorld {
protected:
    // Each test gets its own fixture object, so this is a new box every time. The tests count on
    // it starting at the origin with scale 1 unless they set it themselves.
    Transform* box = nullptr;
    void SetUp() override {
        // A fixed seed makes anything drawn from Random repeat from run to run, so threshold
        // checks cannot pass once and fail the next time.
        Random::InitState(7);
        box = &Make("box").GetTransform();
    }
    // Rounds instead of truncating, so a product just under a whole number keeps its last frame:
    // 0.3 s gives 18 frames and 0.15 s gives 9.
    int FramesFor(double seconds) const { return int(std::lround(seconds * 60)); }
};

}  // namespace

TEST_F(Tweening, ScaleTweenUsesTheDefaultEaseAndEndsExactlyOnTarget) {
    bool completed = false;
    // There is no SetEase here, so the default ease is what gets measured. From 1 to 3 it should
    // read 2.5 at frame 30, where a linear ease would read 2.
    auto tween = TweenScale(*box, Vector3(3), 1.0f);
    tween->OnComplete([&] { completed = true; });
    Frames(30);
    // Quadratic ease-out: three quarters of the way at half time.
    EXPECT_NEAR(box->LocalScale().x, 1 + 2 * 0.75f, 1e-3f);
    EXPECT_FALSE(completed);
    Frames(30);
    // Exact equality holds only if the last step writes the target itself and not an interpolated
    // value close to it.
    EXPECT_EQ(box->LocalScale(), Vector3(3));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(tween->IsComplete());
    // A finished tween is complete and no longer active. The handle can still be asked about both
    // after the tween has ended.
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(Tweening, DelayedTweenReadsItsStartValueWhenTheDelayEnds) {
    auto tween = TweenLocalPosition(*box, Vector3(10, 0, 0), 1.0f);
    // The delay takes 30 frames, so the motion itself runs from frame 30 to frame 90.
    tween->SetDelay(0.5f)->SetEase(Ease::Linear);
    Frames(15);
    // A start value read at creation would be 0 and give 5 half way. Read at the end of the delay
    // it is 4, which gives 4 + 6 * 0.5 = 7.
    box->SetLocalPosition(Vector3(4, 0, 0));  // moved by someone else during the delay
    Frames(15);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 4);
    Frames(30);
    EXPECT_NEAR(box->LocalPosition().x, 7, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 10);
}

TEST_F(Tweening, LoopTypesRepeatBounceOrCarryOn) {
    // One row per loop type, with the x expected in the middle of the second loop and after it.
    // Restart and Yoyo agree in the middle, so only the end value tells them apart.
    struct Case {
        LoopType type;
        float atOneAndAHalfLoops;
        float atEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 1},
        {LoopType::Yoyo, 0.5f, 0},  // the second loop runs back to the start
        {LoopType::Incremental, 1.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The case before leaves the box at 1, 0 or 2, so it has to go back to 0 before the next
        // tween takes its start value.
        box->SetLocalPosition(Vector3(0));
        int steps = 0;
        auto tween = TweenLocalPosition(*box, Vector3(1, 0, 0), 0.5f);
        tween->SetEase(Ease::Linear)->SetLoops(2, c.type)->OnStepComplete([&] { ++steps; });
        // A loop is 30 frames, so this stops half way through the second one. One step has
        // completed by then, and the last loop counts as a step too when it ends.
        Frames(45);
        EXPECT_NEAR(box->LocalPosition().x, c.atOneAndAHalfLoops, 1e-3f);
        EXPECT_EQ(steps, 1);
        Frames(15);
        EXPECT_NEAR(box->LocalPosition().x, c.atEnd, 1e-5f);
        EXPECT_EQ(steps, 2);
        EXPECT_TRUE(tween->IsComplete());
    }
}

TEST_F(Tweening, IncrementalRotationKeepsTurningForever) {
    // One degree about z every 0.05 s: a steady 20 degrees a second.
    auto rays = TweenLocalRotateBy(*box, Vector3(0, 0, 1), -1.0f, 0.05f);
    // A loop count of -1 never runs out. Incremental makes each loop go on from the angle the last
    // one reached; Restart would keep snapping back to the first degree.
    rays->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
    Frames(60);
    Vector3 forwardAfterOneSecond = box->LocalRotation() * math::RIGHT;
    // The turn is about z, so the angle can be read from where the rotated right vector points in
    // the xy plane.
    float degrees = std::atan2(forwardAfterOneSecond.y, forwardAfterOneSecond.x) * math::RAD2DEG;
    EXPECT_NEAR(degrees, -20, 0.05f);
    Frames(60 * 9);  // 10 s: -200 degrees, past a half turn
    Vector3 later = box->LocalRotation() * math::RIGHT;
    // atan2 answers between -180 and 180 degrees, so -200 comes back as -200 + 360 = 160.
    EXPECT_NEAR(std::atan2(later.y, later.x) * math::RAD2DEG, 160, 0.1f);
    EXPECT_TRUE(rays->IsActive());
}

TEST_F(Tweening, RealTimeTweensIgnoreATinyTimeScale) {
    Time::SetTimeScale(0.02f);
    auto real = TweenLocalPosition(*box, Vector3(1, 0, 0), 1.0f);
    real->SetEase(Ease::Linear)->SetIgnoreTimeScale();
    Transform& other = Make("other").GetTransform();
    auto scaled = TweenLocalPosition(other, Vector3(1, 0, 0), 1.0f);
    scaled->SetEase(Ease::Linear);
    // One real second is only 0.02 s of scaled time. The unscaled tween finishes while the linear
    // scaled one has covered 0.02 of its unit distance.
    Frames(60);
    EXPECT_TRUE(real->IsComplete());
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 1);
    EXPECT_NEAR(other.LocalPosition().x, 0.02f, 1e-4f);
}

TEST_F(Tweening, SlowMotionRampBringsTimeScaleAndPhysicsStepBackInOneRealSecond) {
    Time::SetTimeScale(0.02f);
    // A null first argument ties the tween to no object; it works only through the getter and
    // setter.
    auto ramp = TweenFloat(
        nullptr, [] { return Time::TimeScale(); }, [](const float& v) { Time::SetTimeScale(v); },
        1.0f, 1.0f);
    // The ramp changes the very time scale it would otherwise run on, so without
    // SetIgnoreTimeScale it would crawl along at a fiftieth of normal speed. OnUpdate has to run
    // after the setter, or the physics step would lag one frame behind the scale.
    ramp->SetEase(Ease::InQuad)->SetIgnoreTimeScale()->OnUpdate([] {
        Time::SetFixedDeltaTime(Time::TimeScale() * 0.02f);
    });
    Frames(30);
    // Quadratic ease-in: a quarter of the way from 0.02 at half time.
    EXPECT_NEAR(Time::TimeScale(), 0.02f + 0.98f * 0.25f, 1e-3f);
    EXPECT_NEAR(Time::FixedDeltaTime(), Time::TimeScale() * 0.02f, 1e-6f);
    Frames(30);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(Tweening, PunchSwingsAwayAndSettlesBackOnTheStart) {
    box->SetLocalScale(Vector3(1));
    auto punch = PunchScale(*box, Vector3(0.2f), 0.3f, 2, 1);
    float furthest = 0;
    bool wentBelow = false;
    // The swing lies between two equal end values, so the extremes have to be gathered on every
    // frame.
    for (int i = 0; i < FramesFor(0.3); ++i) {
        Frames(1);
        furthest = std::max(furthest, box->LocalScale().x - 1);
        wentBelow = wentBelow || box->LocalScale().x < 1 - 1e-3f;
    }
    // Asks for more than half of the 0.2 punch, which rules out a punch that hardly moves.
    EXPECT_GT(furthest, 0.1f);
    EXPECT_TRUE(wentBelow);  // elasticity 1 swings past the start
    EXPECT_TRUE(punch->IsComplete());
    EXPECT_EQ(box->LocalScale(), Vector3(1));
}

TEST_F(Tweening, PunchWithoutElasticityNeverGoesPastTheStart) {
    box->SetLocalScale(Vector3(1));
    PunchScale(*box, Vector3(0.35f), 0.15f, 1, 0);
    for (int i = 0; i < FramesFor(0.15); ++i) {
        Frames(1);
        // The margin covers rounding only. Testing each frame matters because the final value
        // would not reveal a dip below 1 along the way.
        EXPECT_GE(box->LocalScale().x, 1 - 1e-6f);
    }
    EXPECT_EQ(box->LocalScale(), Vector3(1));
}

TEST_F(Tweening, ShakeJoltsAroundTheStartAndEndsOnIt) {
    box->SetLocalPosition(Vector3(1, 2, 3));
    // The offset may reach 0.5 on each axis, so the distance from the start is bounded by the
    // length of (0.5, 0.5, 0.5), about 0.866.
    auto shake = ShakeLocalPosition(*box, 0.4f, Vector3(0.5f), 10, 360, false, true);
    float furthest = 0;
    for (int i = 0; i < FramesFor(0.4); ++i) {
        Frames(1);
        float d = glm::length(box->LocalPosition() - Vector3(1, 2, 3));
        furthest = std::max(furthest, d);
        EXPECT_LE(d, glm::length(Vector3(0.5f)) + 1e-4f);
    }
    // A shake that never moved would satisfy the upper bound and the end position, so some real
    // movement is required as well.
    EXPECT_GT(furthest, 0.1f);
    EXPECT_TRUE(shake->IsComplete());
    EXPECT_EQ(box->LocalPosition(), Vector3(1, 2, 3));
}

TEST_F(Tweening, VerticalSnappedShakeOfAWidgetPositionMovesInWholeUnitsAlongYOnly) {
    Vector2 anchored(10, 40);
    // The strength is zero along x, so x must stay exactly 10. The setter writes to a local
    // variable, which has to outlive the tween; the 30 frames below cover its whole 0.5 s.
    auto shake = ShakeVector2(
        nullptr, [&] { return anchored; }, [&](const Vector2& v) { anchored = v; }, 0.5f,
        Vector2(0, 5), 50, 180, true, true);
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(anchored.x, 10);
        // A value equal to its own rounding is a whole number, which is how snapping is checked on
        // every frame.
        EXPECT_EQ(anchored.y, std::round(anchored.y));
        moved = moved || anchored.y != 40;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shake->IsComplete());
    EXPECT_EQ(anchored, Vector2(10, 40));
}

TEST_F(Tweening, KillLeavesTheValueWhereItStandsWhileCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*stop)(Tween&);
        bool atEnd;
        int completions;
    };
    const Case cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, false, 0},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, true, 1},
        {"Complete", [](Tween& t) { t.Complete(); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetLocalScale(Vector3(0));
        int completions = 0, kills = 0;
        auto tween = TweenScale(*box, 1.0f, 1.0f);
        tween->SetEase(Ease::Linear)->OnComplete([&] { ++completions; })->OnKill([&] { ++kills; });
        Frames(30);
        c.stop(*tween);
        // Runs well past the natural end, so a stopped tween that kept moving would show up as 1
        // instead of 0.5.
        Frames(60);
        EXPECT_NEAR(box->LocalScale().x, c.atEnd ? 1.0f : 0.5f, 1e-3f);
        EXPECT_EQ(completions, c.completions);
        // The kill callback runs once in all three cases, Complete included, since completing a
        // tween also retires it.
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_EQ(tween->IsComplete(), c.atEnd);
        c.stop(*tween);  // a second stop changes nothing
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(Tweening, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    box->SetLocalScale(Vector3(1));
    auto tween = TweenScale(*box, 2.0f, 1.0f);
    // An endless tween has no final value to jump to, so Complete takes the end of the loop in
    // progress. The second Yoyo loop runs from 2 back to 1 and therefore ends at 1; in the first
    // loop the answer would be 2.
    tween->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::Linear);
    Frames(90);  // half way back in the second loop
    tween->Complete();
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(box->LocalScale(), Vector3(1));
}

TEST_F(Tweening, ATweenWhoseTargetWasDestroyedStopsWithoutTouchingItOrCallingBack) {
    SceneObject& doomed = Make("doomed");
    Transform* t = &doomed.GetTransform();
    bool called = false;
    auto tween = TweenScale(*t, 2.0f, 1.0f);
    tween->OnUpdate([&] { called = true; })->OnComplete([&] { called = true; });
    // This tween has only a getter and setter, so the object passed first is what tells it when to
    // stop.
    auto colour = TweenColor(
        &doomed, [] { return Vector4(0); }, [&](const Vector4&) { called = true; }, Vector4(1),
        1.0f);
    Destroy(doomed);
    Frames(1);  // the destroy takes effect at the end of this frame; the tweens ran before it
    // The update callbacks ran during that last frame and set the flag. Clearing it makes the
    // check cover only what happens after the destroy.
    called = false;
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tween->IsActive());
    // Losing the target ends a tween without counting as completion.
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_FALSE(colour->IsActive());
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 0u);
    // Completing it later must not reach the freed transform either.
    tween->Complete();
    EXPECT_FALSE(called);
}

TEST_F(Tweening, KillTweensOfStopsOnlyThatTargetsTweens) {
    Transform& other = Make("other").GetTransform();
    auto a = TweenScale(*box, 2.0f, 1.0f);
    auto b = PunchScale(*box, Vector3(0.2f), 1.0f);
    auto c = TweenScale(other, 2.0f, 1.0f);
    Frames(10);
    // The return value is the number of tweens stopped. The punch counts along with the plain
    // scale tween, and the one on the other object keeps running.
    EXPECT_EQ(KillTweensOf(*box), 2);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(c->IsActive());
}

TEST_F(Tweening, DelayedCallRunsOnceAfterItsSeconds) {
    int calls = 0;
    // The returned handle is dropped here and the call still happens, so the caller need not keep
    // it.
    DelayedCall(0.5f, [&] { ++calls; });
    Frames(29);
    EXPECT_EQ(calls, 0);
    // The call is due at frame 30. Looking at frames 29 and 31 leaves room for rounding in the
    // summed frame times to shift it by one frame.
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(Tweening, ATweenMadeInACompletionCallbackStartsOnTheNextFrame) {
    // Declared outside the callback so that the handle can be checked after the callback has
    // returned.
    TweenPtr second;
    auto first = TweenLocalPosition(*box, Vector3(1, 0, 0), 0.5f);
    first->SetEase(Ease::Linear)->OnComplete([&] {
        second = TweenLocalPosition(*box, Vector3(1, 1, 0), 0.5f);
        second->SetEase(Ease::Linear);
    });
    Frames(30);
    ASSERT_TRUE(second);
    // Had the new tween advanced in the frame that made it, y would already be 1/30. Starting on
    // the next frame, it still ends exactly 30 frames later.
    EXPECT_FLOAT_EQ(box->LocalPosition().y, 0);
    Frames(30);
    EXPECT_FLOAT_EQ(box->LocalPosition().y, 1);
}

// ---- sequences -----------------------------------------------------------------

TEST_F(Tweening, SequencePlaysAppendedStepsInTurnAndJoinedStepsTogether) {
    std::vector<std::string> log;
    // Stamps each entry with the frame number, so one comparison checks both order and timing. It
    // relies on the frame counter starting afresh for the test.
    auto note = [&](const std::string& what) {
        log.push_back(what + "@" + std::to_string(Time::FrameCount()));
    };
    auto move = TweenLocalPosition(*box, Vector3(1, 0, 0), 1.0f);
    move->SetEase(Ease::Linear);
    auto grow = TweenScale(*box, 2.0f, 1.0f);
    grow->SetEase(Ease::Linear);
    auto moveOn = TweenLocalPosition(*box, Vector3(3, 0, 0), 1.0f);
    moveOn->SetEase(Ease::Linear);
    auto sequence = NewSequence();
    // Append puts a step after everything so far, and Join starts one together with the step just
    // appended. Move and grow fill 0 to 1 s, the pause lasts until 1.5 s, the callback falls
    // there, and the last move ends at 2.5 s.
    sequence->Append(move)->Join(grow)->AppendInterval(0.5f)->AppendCallback(
        [&] { note("callback"); });
    sequence->Append(moveOn)->OnComplete([&] { note("complete"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);

    Frames(30);
    EXPECT_NEAR(box->LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(box->LocalScale().x, 1.5f, 1e-3f);
    Frames(45);  // 1.25 s: inside the interval
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(box->LocalScale().x, 2);
    EXPECT_TRUE(log.empty());
    Frames(45);  // 2 s: half way through the last step, which started from where the first ended
    // Starting from x = 1 gives 1 + 2 * 0.5 = 2. A start value read when the tween was made would
    // be 0 and give 1.5.
    EXPECT_NEAR(box->LocalPosition().x, 2, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"callback@90", "complete@150"}));
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(Tweening, InsertPlacesAStepAtItsTimeWhateverCameBefore) {
    float alpha = 0;
    auto sequence = NewSequence();
    auto move = TweenLocalPosition(*box, Vector3(2, 0, 0), 2.0f);
    move->SetEase(Ease::Linear);
    auto fade = TweenFloat(
        nullptr, [&] { return alpha; }, [&](const float& v) { alpha = v; }, 1.0f, 0.5f);
    fade->SetEase(Ease::Linear);
    int calls = 0;
    // Inserted times count from the start of the sequence, not from its current end at 2 s. The
    // callback at 0.25 s therefore runs first although it is added last.
    sequence->Append(move)->Insert(1.0f, fade)->InsertCallback(0.25f, [&] { ++calls; });
    Frames(30);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(calls, 1);
    Frames(45);  // 1.25 s
    // The fade began at 1 s and lasts 0.5 s, so at 1.25 s it is half done.
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    Frames(45);
    EXPECT_FLOAT_EQ(alpha, 1);
    EXPECT_NEAR(box->LocalPosition().x, 2, 1e-5f);
}

TEST_F(Tweening, RepeatingPulseSequencePlaysEachStepFromWhereTheLastEnded) {
    box->SetLocalScale(Vector3(1));
    auto up = TweenScale(*box, 1.15f, 0.2f);
    up->SetEase(Ease::Linear);
    auto down = TweenScale(*box, 1.0f, 0.2f);
    down->SetEase(Ease::Linear);
    auto pulse = NewSequence();
    // One round is 0.2 + 0.2 + 0.8 = 1.2 s, or 72 frames, matching the 12 + 12 + 48 below. The
    // trailing pause counts towards the loop length; otherwise the second pulse would come too
    // early.
    pulse->Append(up)->Append(down)->AppendInterval(0.8f);
    pulse->SetLoops(-1);
    for (int loop = 0; loop < 3; ++loop) {
        SCOPED_TRACE(loop);
        Frames(12);  // top of the pulse
        EXPECT_NEAR(box->LocalScale().x, 1.15f, 1e-3f);
        Frames(12);
        EXPECT_NEAR(box->LocalScale().x, 1.0f, 1e-3f);
        Frames(48);  // the pause
        EXPECT_NEAR(box->LocalScale().x, 1.0f, 1e-3f);
    }
    EXPECT_TRUE(pulse->IsActive());
}

TEST_F(Tweening, ASequencePassedInOneLongFrameRunsEveryStepAndCallbackInOrder) {
    World slow(MakeVirtualClock(5.0));
    Transform& t = slow.CreateObject("t").GetTransform();
    std::vector<std::string> log;
    auto a = TweenLocalPosition(t, Vector3(1, 0, 0), 0.5f);
    a->OnComplete([&] { log.push_back("a"); });
    auto b = TweenLocalPosition(t, Vector3(1, 5, 0), 0.5f);
    // Converting to int cuts off the fraction, so this logs 1 only if the first step wrote its
    // full end value before the second one started.
    b->OnStart([&] { log.push_back("b starts at x=" + std::to_string(int(t.LocalPosition().x))); });
    auto sequence = NewSequence();
    sequence->Append(a)->AppendCallback([&] { log.push_back("cb"); })->Append(b);
    sequence->OnComplete([&] { log.push_back("done"); });
    Time::SetTimeScale(1);
    // With the cap, three frames only just add up to the 1 s sequence, and the fourth carries it
    // past the end. The second frame crosses 0.5 s, so the end of a, the callback and the start of
    // b all fall into it and must still run in that order.
    slow.Frame();  // one frame far longer than the sequence (capped at a third of a second)
    slow.Frame();
    slow.Frame();
    slow.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "cb", "b starts at x=1", "done"}));
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 5, 0));
}

TEST_F(Tweening, SequenceStepWhoseTargetDiesIsSkippedWhileTheRestPlays) {
    SceneObject& doomed = Make("doomed");
    auto first = TweenScale(doomed.GetTransform(), 2.0f, 0.5f);
    auto second = TweenLocalPosition(*box, Vector3(1, 0, 0), 0.5f);
    bool done = false;
    auto sequence = NewSequence();
    sequence->Append(first)->Append(second)->OnComplete([&] { done = true; });
    // Destroys the target 0.1 s into its 0.5 s step. The 60 frames after that bring the total to
    // 1.1 s, enough for the second step even if the dead one keeps its slot.
    Frames(6);
    Destroy(doomed);
    Frames(60);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 1);
}

TEST_F(Tweening, YoyoSequencePlaysItsStepsBackwardsOnEveryOtherLoop) {
    auto first = TweenLocalPosition(*box, Vector3(1, 0, 0), 0.5f);
    first->SetEase(Ease::Linear);
    auto second = TweenLocalPosition(*box, Vector3(2, 0, 0), 0.5f);
    second->SetEase(Ease::Linear);
    auto sequence = NewSequence();
    sequence->Append(first)->Append(second)->SetLoops(2, LoopType::Yoyo);
    // Frame and expected x. The first pass climbs from 0 to 2 by frame 60 and the second retraces
    // it, so frames 45 and 75 lie equally far from the turn and both read 1.5.
    const std::pair<int, float> checkpoints[] = {{45, 1.5f}, {75, 1.5f}, {105, 0.5f}, {120, 0.0f}};
    int frame = 0;
    for (auto [at, x] : checkpoints) {
        SCOPED_TRACE(at);
        // Checkpoints are absolute frame numbers, so only the difference from the last one is run.
        Frames(at - frame);
        frame = at;
        EXPECT_NEAR(box->LocalPosition().x, x, 1e-3f);
    }
    EXPECT_TRUE(sequence->IsComplete());
}

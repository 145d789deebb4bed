/*
 * Exercises routines, coroutines that a component starts and that the world resumes as frames
 * pass. The tests cover when each kind of wait resumes, how a nested routine hands back control,
 * and what stops a routine or refuses to start it. Notes are stamped with the frame number, so one
 * expected string fixes both the order and the frame. Routines hold the runner and the counters by
 * reference, so these must outlive every resumption.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

class Runner : public Cloneable<Runner> {
public:
    std::vector<std::string> log;
    // The stamp is 0 before the first frame has run and 1 during it.
    void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::FrameCount())); }
};

class Routines : public HeadlessWorld {
protected:
    Runner* runner = nullptr;
    void SetUp() override { runner = &Make("runner").AddComponent<Runner>(); }
};

Routine Steps(Runner& r) {
    r.Note("begin");
    co_await NextFrame();
    r.Note("next");
    co_await EndOfFrame();
    r.Note("end");
    co_await NextPhysicsStep();
    r.Note("step");
}

Routine Timed(Runner& r, double seconds) {
    co_await WaitSeconds(seconds);
    r.Note("scaled");
}

Routine RealTimed(Runner& r, double seconds) {
    co_await WaitRealSeconds(seconds);
    r.Note("real");
}

Routine Inner(Runner& r) {
    r.Note("inner");
    co_await NextFrame();
    r.Note("inner done");
}

Routine Outer(Runner& r) {
    // The outer routine stays suspended until Inner has ended, then goes on in that same frame
    // without waiting for another.
    co_await Inner(r);
    r.Note("outer done");
}

// Counts before it waits, so ticks is 1 as soon as the routine is started and grows by one with
// each frame it is resumed in.
Routine Forever(Runner& r, int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

}  // namespace

TEST_F(Routines, EachKindOfWaitResumesAtItsPoint) {
    runner->StartRoutine(Steps(*runner));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@0"})) << "runs at once up to the first wait";
    Frames(1);
    // The end of the frame comes after the point where NextFrame resumes, so both notes fall in
    // frame 1. The physics wait begun there is met in frame 2.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@0", "next@1", "end@1"}));
    Frames(1);
    EXPECT_EQ(runner->log.back(), "step@2");
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
    runner->StartRoutine(Outer(*runner));
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"inner@0", "inner done@1", "outer done@1"}));
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
    bool open = true;
    // The lambda captures nothing and takes its state as parameters, because captures would live
    // in the closure object and not in the coroutine's own frame. The references it is given are
    // bound to objects that last as long as the test.
    auto routine = [](Runner& r, bool& flag) -> Routine {
        co_await WaitUntil([&] { return flag; });
        r.Note("opened");
    };
    runner->StartRoutine(routine(*runner, open));
    // The flag is already true, yet nothing has resumed: the condition is not tried at the
    // co_await itself.
    EXPECT_TRUE(runner->log.empty());
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"opened@1"}));

    bool busy = true;
    auto waiting = [](Runner& r, bool& flag) -> Routine {
        co_await WaitWhile([&] { return flag; });
        r.Note("idle");
    };
    runner->StartRoutine(waiting(*runner, busy));
    Frames(2);
    EXPECT_EQ(runner->log.size(), 1u);
    busy = false;
    Frames(1);
    // Frame 1 went to the first routine and frames 2 and 3 passed while busy, so the change is
    // noticed in frame 4.
    EXPECT_EQ(runner->log.back(), "idle@4");
}

TEST_F(Routines, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    Time::SetTimeScale(0.02f);
    runner->StartRoutine(Timed(*runner, 0.5));
    runner->StartRoutine(RealTimed(*runner, 0.5));
    // At a scale of 0.02 these 0.55 real seconds move game time by only 0.011 s, far short of the
    // 0.5 s wait.
    Seconds(0.55);
    ASSERT_EQ(runner->log.size(), 1u) << "only the real-time wait is over";
    EXPECT_EQ(runner->log[0].substr(0, 5), "real@");
    Time::SetTimeScale(1);
    // Brings game time since the start to about 0.611 s, past the 0.5 s asked for.
    Seconds(0.6);
    ASSERT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(runner->log[1].substr(0, 6), "scaled");
}

TEST_F(Routines, StopWhenDestroyedOrDeactivatedButNotWhenDisabled) {
    struct Case {
        const char* what;
        std::function<void(Runner&)> act;
        bool keepsRunning;
        int ticks;  // after one frame, the act and three more frames
    };
    // Deactivation stops at once; destruction at the end of the frame it was asked in.
    const Case cases[] = {
        {"disabled", [](Runner& r) { r.SetEnabled(false); }, true, 5},
        {"deactivated", [](Runner& r) { r.Owner().SetActive(false); }, false, 2},
        {"parent deactivated", [](Runner& r) { r.GetTransform().Parent()->Owner().SetActive(false); }, false, 2},
        {"destroyed", [](Runner& r) { Destroy(r.Owner()); }, false, 3},
        {"component destroyed", [](Runner& r) { Destroy(r); }, false, 3},
    };
    for (const Case& c : cases) {
        SceneObject& parent = Make("parent");
        Runner& r = Make("r", &parent.GetTransform()).AddComponent<Runner>();
        int ticks = 0;
        RoutineHandle handle = r.StartRoutine(Forever(r, ticks));
        Frames(1);
        c.act(r);
        Frames(3);
        // The start gives one tick and the first frame a second. Deactivation leaves it at 2,
        // destruction lets one more frame through for 3, and a disabled component gets all three
        // frames for 5.
        EXPECT_EQ(ticks, c.ticks) << c.what;
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << c.what;
        // Only here may r be used again: deactivating keeps it alive, while in the destroyed cases
        // it dangles by now.
        if (c.what == std::string("deactivated")) {
            r.Owner().SetActive(true);
            Frames(2);
            EXPECT_EQ(ticks, 2) << "a stopped routine is never resumed";
        }
        Destroy(parent);
        Frames(1);
    }
}

TEST_F(Routines, StoppingItselfFromInsideIsSafe) {
    auto routine = [](Runner& r) -> Routine {
        r.Note("once");
        co_await NextFrame();
        r.Owner().SetActive(false);  // stops this very routine while it runs
        // Stopping does not cut the running code short. It goes on to the next co_await and is not
        // resumed from there.
        r.Note("after stop");
        co_await NextFrame();
        r.Note("never");
    };
    runner->StartRoutine(routine(*runner));
    Frames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"once@0", "after stop@1"}));
}

TEST_F(Routines, StopRoutineByHandle) {
    int ticks = 0;
    RoutineHandle h = runner->StartRoutine(Forever(*runner, ticks));
    runner->StopRoutine(h);
    Frames(2);
    // The single tick comes from the start itself, before the handle was used to stop the routine.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(h);
}

TEST_F(Routines, CannotStartOnInactiveObject) {
    LogCapture capture;
    runner->Owner().SetActive(false);
    int ticks = 0;
    // A refused start returns an empty handle and does not run even the part before the first
    // wait, so ticks stays 0.
    EXPECT_FALSE(runner->StartRoutine(Forever(*runner, ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Routine couldn't be started because the scene object 'runner' is inactive"));
}

TEST_F(Routines, StopRoutineThroughAnotherBehaviourIsRefused) {
    LogCapture capture;
    Runner& other = Make("other").AddComponent<Runner>();
    int ticks = 0;
    RoutineHandle h = runner->StartRoutine(Forever(*runner, ticks));
    other.StopRoutine(h);
    Frames(2);
    EXPECT_TRUE(h.IsRunning());
    // One tick at the start and one for each of the two frames, so the refused stop cost nothing.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "StopRoutine on 'other' cannot stop a routine started by 'runner'; call it on "
                                 "the behaviour that started the routine"));
    runner->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
}

namespace {
// The clocks below add up exactly: 1/60 as the frame's float, in double sums.
const double frame = double(float(1.0 / 60.0));

Routine NoteAfter(Runner& r, double seconds) {
    co_await WaitSeconds(seconds);
    r.Note("woke");
}

// Starts one timed wait from inside the first physics step it sees.
class StepStarter : public Cloneable<StepStarter, Runner> {
public:
    double seconds = 0;
    // Negative means that no step has been seen yet; after that it holds the game time at which
    // the wait began.
    double startedAt = -1;

protected:
    void FixedUpdate() override {
        if (startedAt >= 0) return;
        startedAt = Time::GameTime();
        StartRoutine(NoteAfter(*this, seconds));
    }
};
}  // namespace

TEST_F(Routines, ASecondsWaitEndingExactlyOnAFrameResumesInThatFrame) {
    // Starting from frame 3, a wait of 32 frames ends exactly on frame 35. After 31 of them the
    // clock stands at frame 34 and nothing may have resumed.
    Frames(3);
    runner->StartRoutine(NoteAfter(*runner, 32 * frame));
    Frames(31);
    EXPECT_TRUE(runner->log.empty());
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"woke@35"}));
}

TEST_F(Routines, ASecondsWaitStartedInAPhysicsStepCountsFromThatStep) {
    Time::SetFixedDeltaTime(float(frame / 2));  // two steps a frame, the first half a frame early
    auto& starter = Make("starter").AddComponent<StepStarter>();
    starter.seconds = 15.5 * frame;  // from the first step of frame 1 to exactly frame 16
    Frames(1);
    ASSERT_EQ(starter.startedAt, frame / 2) << "started in the step, on the step's clock";
    // The wait ends at 0.5 + 15.5 = 16 frames. These 14 bring the count to 15, one short of it;
    // counting from frame 1 instead of from the step would end at 16.5 and miss frame 16.
    Frames(14);
    EXPECT_TRUE(starter.log.empty());
    Frames(1);
    EXPECT_EQ(starter.log, (std::vector<std::string>{"woke@16"}));
}

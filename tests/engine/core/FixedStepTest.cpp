#include <vector>

#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Notes, for every frame, how many physics steps ran before its update and how
// far the physics clock trails the frame clock.
class StepCounter final : public Cloneable<StepCounter> {
public:
    std::vector<int> stepsPerFrame;
    std::vector<double> lag;  // frame clock minus the physics clock after the frame's steps
    double lastStepTime = 0;

protected:
    void FixedUpdate() override {
        ++steps_;
        lastStepTime = Time::GameTime();
    }
    void Update() override {
        stepsPerFrame.push_back(steps_);
        lag.push_back(Time::GameTime() - lastStepTime);
        steps_ = 0;
    }

private:
    int steps_ = 0;
};

class FixedStep : public HeadlessWorld {
protected:
    StepCounter* counter = nullptr;
    void SetUp() override { counter = &Make("counter").AddComponent<StepCounter>(); }
    void TearDown() override { Time::SetTimeScale(1); }
};

// What the level does for an explosion: a fiftieth of the speed, and a step fifty
// times shorter so the physics moves as smoothly.
void EnterSlowMotion() {
    Time::SetTimeScale(0.02f);
    Time::SetFixedDeltaTime(0.02f * 0.02f);
}

TEST_F(FixedStep, ShorteningTheStepRunsNoBurstOfStepsInTheNextFrame) {
    // Five steps in six frames: the frames in between carry up to most of a step.
    for (int frames = 1; frames <= 6; ++frames) {
        SCOPED_TRACE(frames);
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(0.02f);
        Frames(frames);
        EnterSlowMotion();
        counter->stepsPerFrame.clear();
        Frames(3);
        // A frame of slow motion is 0.0167 × 0.02 s of game time: fewer than one short step.
        // Kept in seconds, the carried time would have run up to 42 steps in one frame.
        for (int steps : counter->stepsPerFrame) EXPECT_LE(steps, 1);
    }
}

TEST_F(FixedStep, ThePhysicsClockTrailsTheFrameClockByLessThanAStep) {
    Frames(5);
    EnterSlowMotion();
    Frames(30);
    // The ramp back: the step follows the time scale every frame.
    for (int i = 1; i <= 60; ++i) {
        const float scale = 0.02f + 0.98f * float(i) / 60;
        Time::SetTimeScale(scale);
        Time::SetFixedDeltaTime(scale * 0.02f);
        Frames(1);
    }
    counter->stepsPerFrame.clear();
    counter->lag.clear();
    Frames(60);
    int steps = 0;
    for (int s : counter->stepsPerFrame) steps += s;
    EXPECT_EQ(steps, 50) << "back to fifty steps a second";
    for (double lag : counter->lag) {
        EXPECT_GE(lag, -1e-9) << "the physics never runs ahead of the game";
        EXPECT_LT(lag, 0.02 + 1e-9);
    }
}

}  // namespace

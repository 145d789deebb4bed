#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/World.h"

using namespace engine;

namespace {

// A clock the test moves by hand. Like the machine's clock it waits out the
// rest of a paced frame, so a frame after Restart is one frame long.
class HandClock final : public Clock {
public:
    double now = 0;
    int askedRate = 0;
    double NextFrame(int targetFrameRate) override {
        askedRate = targetFrameRate;
        if (targetFrameRate > 0)
            now = std::max(now, last_ + 1.0 / targetFrameRate);
        double dt = now - last_;
        last_ = now;
        return dt;
    }
    void Restart() override { last_ = now; }

private:
    double last_ = 0;
};

// Stands in for the window: counts waits and shown frames.
class FrameLoopWindow final : public WorldSystem {
public:
    explicit FrameLoopWindow(World&) {}
    int waits = 0;
    int presents = 0;
    std::function<void()> onWait;
    void WaitWhileSuspended() override {
        ++waits;
        if (onWait)
            onWait();
    }
    void Present() override { ++presents; }
};

class FrameLoopTicker final : public Cloneable<FrameLoopTicker> {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class FrameLoop : public ::testing::Test {
protected:
    HandClock* clock = nullptr;
    std::unique_ptr<World> world;
    FrameLoopWindow* window = nullptr;
    FrameLoopTicker* ticker = nullptr;

    void SetUp() override {
        auto owned = std::make_unique<HandClock>();
        clock = owned.get();
        world = std::make_unique<World>(std::move(owned));
        world->GetTimeState().targetFrameRate = 60;
        window = &world->System<FrameLoopWindow>();
        ticker = &world->CreateObject("ticker").AddComponent<FrameLoopTicker>();
    }
};

TEST_F(FrameLoop, ASuspendedWorldRunsAndDrawsNothingAndResumesWithoutTheGap) {
    world->RunFrames(3);
    const double time = world->GetTimeState().time;
    const int64_t frames = world->GetTimeState().frameCount;
    const int updates = ticker->updates, presents = window->presents;

    world->SetSuspended(true);
    for (int i = 0; i < 3; ++i) {
        clock->now += 10;  // half a minute minimised in all
        world->Frame();
    }
    EXPECT_EQ(window->waits, 3);
    EXPECT_EQ(window->presents, presents);
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_EQ(world->GetTimeState().frameCount, frames);
    EXPECT_DOUBLE_EQ(world->GetTimeState().time, time);

    // The window comes back while the world waits: that frame runs at once,
    // one ordinary frame later than the last one before the pause.
    window->onWait = [&] { world->SetSuspended(false); };
    clock->now += 10;
    world->Frame();
    EXPECT_EQ(window->waits, 4);
    EXPECT_EQ(window->presents, presents + 1);
    EXPECT_EQ(ticker->updates, updates + 1);
    EXPECT_NEAR(world->GetTimeState().deltaTime, 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(world->GetTimeState().time, time + 1.0 / 60.0, 1e-6);
}

TEST_F(FrameLoop, TheCapLimitsTheRateAFrameWaitsFor) {
    struct Case {
        int target, cap, paced;
    };
    const Case cases[] = {
        {60, 0, 60}, {60, 10, 10}, {-1, 10, 10}, {5, 10, 5}, {-1, 0, -1},
    };
    for (const Case& c : cases) {
        world->GetTimeState().targetFrameRate = c.target;
        world->SetFrameRateCap(c.cap);
        world->Frame();
        EXPECT_EQ(clock->askedRate, c.paced) << "target " << c.target << ", cap " << c.cap;
    }
}

}  // namespace

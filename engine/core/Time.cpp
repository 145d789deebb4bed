#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace engine {

namespace {

class RealClock final : public Clock {
public:
    double NextFrame(int targetFrameRate) override {
        using namespace std::chrono;
        if (targetFrameRate > 0) {
            auto due = last_ + duration_cast<steady_clock::duration>(duration<double>(1.0 / targetFrameRate));
            std::this_thread::sleep_until(due);
        }
        auto now = steady_clock::now();
        double dt = duration<double>(now - last_).count();
        last_ = now;
        return dt;
    }
    void Restart() override { last_ = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double frameSeconds) : frameSeconds_(frameSeconds) {}
    double NextFrame(int) override { return frameSeconds_; }

private:
    double frameSeconds_;
};

TimeState& State() { return World::Current().GetTimeState(); }

}  // namespace

std::unique_ptr<Clock> MakeRealClock() { return std::make_unique<RealClock>(); }
std::unique_ptr<Clock> MakeVirtualClock(double frameSeconds) {
    return std::make_unique<VirtualClock>(frameSeconds);
}

float Time::DeltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return State().smoothDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    TimeState& s = State();
    const float step = std::max(seconds, 0.0001f);
    // The time not yet stepped stays the same share of a step; the physics clock takes
    // the difference, so the two clocks stay apart by the accumulator. Kept in game
    // seconds, a switch into slow motion (a step fifty times shorter) would run up to
    // fifty steps in its first frame, right at the explosion.
    const double kept = s.fixedAccumulator * (double(step) / double(s.fixedDeltaTime));
    s.fixedTime += s.fixedAccumulator - kept;
    s.fixedAccumulator = kept;
    s.fixedDeltaTime = step;
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(scale, 0.0f); }
double Time::GameTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::RealtimeSinceStartup() { return State().realtimeSinceStartup; }
double Time::TimeSinceLevelLoad() { return State().time - State().levelLoadTime; }
int64_t Time::FrameCount() { return State().frameCount; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace engine

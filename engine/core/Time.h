#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Where frame times come from: the machine's clock, or a virtual one that
// advances by a fixed step so that headless runs are deterministic.
class Clock {
public:
    virtual ~Clock() = default;
    // Waits for the next frame if the clock paces frames; returns its real length in seconds.
    virtual double NextFrame(int targetFrameRate) = 0;
    // Forgets the time since the last frame, so that a pause is not measured
    // into the next one.
    virtual void Restart() {}
};

std::unique_ptr<Clock> MakeRealClock();
std::unique_ptr<Clock> MakeVirtualClock(double frameSeconds = 1.0 / 60.0);

struct TimeState {
    double time = 0;                  // scaled game time
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double levelLoadTime = 0;         // game time at the last scene load
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the platform allows
    bool inFixedStep = false;
    double fixedTime = 0;
    double fixedAccumulator = 0;
};

// The current world's clocks. In a fixed update DeltaTime is the fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Seconds of scaled game time since the start.
    static double GameTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static double TimeSinceLevelLoad();
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine

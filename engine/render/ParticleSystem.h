#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A range a value is drawn from uniformly, both ends included.
struct FloatRange {
    float min = 0;
    float max = 0;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 1;
};

enum class ParticleShape { Sphere, Hemisphere, Cone };
// What happens once a system has stopped and its last particle has died.
enum class ParticleStopAction { None, Callback, Disable, Destroy };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Emits, moves and draws particles as camera-facing quads. A cycle lasts
// Duration() seconds (repeating when looping); particles are emitted at a
// steady rate and in bursts, fly off the shape at their start speed, fall
// with gravity and change size and colour over their life. When the system
// has stopped and no particle is left it is done: with the Callback stop
// action (the default) every component of its object is told through
// OnParticleSystemStopped, during the render system's frame step, never
// inside Stop() itself.
class ParticleSystem final : public Cloneable<ParticleSystem, Renderer> {
public:
    ParticleSystem() = default;
    // A copy starts without particles, stopped (it plays on enable if set to).
    ParticleSystem(const ParticleSystem& other) = default;

    // Settings.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    FloatRange startLifetime{1};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    Color startColor = colors::WHITE;
    // Times 9.81 m/s² along −y.
    float gravityModifier = 0;
    int maxParticles = 1000;
    float rateOverTime = 0;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25;  // degrees around the object's +z
    // Multipliers of the start size at birth and at death, linear in between.
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    // Multiplied with the start colour, from birth to death.
    Color colorOverLifetimeStart = colors::WHITE;
    Color colorOverLifetimeEnd = colors::WHITE;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::Callback;
    uint32_t randomSeed = 0;  // 0: a seed from the instance id

    // Control. The withChildren forms reach every particle system below this object too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits now, whether playing or not.
    void Emit(int count);
    // Playing: started and not stopped (a stopped system may still show its last particles).
    bool IsPlaying() const { return state_.playing; }
    bool IsEmitting() const { return state_.emitting; }
    // Playing or with particles left.
    bool IsAlive() const { return state_.playing || !state_.particles.empty(); }
    int ParticleCount() const { return int(state_.particles.size()); }
    float CycleTime() const { return state_.cycleTime; }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
    };
    const std::vector<Particle>& Particles() const { return state_.particles; }
    Color ParticleColor(const Particle& p) const;
    float ParticleSize(const Particle& p) const;

    // Moves the simulation on by dt seconds; the render system calls it
    // every frame. Returns true when the system has just finished.
    bool Simulate(float dt);
    // Runs the stop action; the render system calls it after Simulate said so.
    void Finish();
    Bounds WorldBounds() const override;

protected:
    void OnEnable() override;
    ShaderKind DefaultShader() const override { return ShaderKind::Unlit; }
    BlendMode DefaultBlend() const override { return BlendMode::Transparent; }

private:
    float Draw(const FloatRange& range);
    float Random01();
    void EmitOne();

    // The running state, which a copy does not take over.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this = State(); }
        State& operator=(State&&) = default;
        std::vector<Particle> particles;
        bool playing = false;
        bool emitting = false;
        bool hasRun = false;  // played since the last finish was reported
        float cycleTime = 0;
        float emitAccumulator = 0;
        uint32_t rng = 0;
    };
    State state_;
};

}  // namespace engine

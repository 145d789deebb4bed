/*
 * Runs a particle simulation on the CPU, with particles stored in world space. Play() arms the
 * emission state, Simulate() then advances the cycle, emits, moves and removes particles once per
 * step, and Finish() carries out the stop action after Simulate() has returned true. Stop() merely
 * ends emission, so the end is still reported by a later Simulate(), once the last particle is
 * gone. Random values come from a generator kept in each system's own state.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Children are not started from here; each child system decides in its own OnEnable. A system
    // still playing when it is enabled again carries on instead of restarting.
    if (playOnAwake && !state_.playing)
        Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    std::vector<ParticleSystem*> systems = withChildren
                                               ? Owner().GetComponentsInChildren<ParticleSystem>()
                                               : std::vector<ParticleSystem*>{this};
    // The system the call was made on takes part even if the search did not return it.
    if (withChildren && std::find(systems.begin(), systems.end(), this) == systems.end())
        systems.push_back(this);
    for (ParticleSystem* ps : systems) {
        State& s = ps->state_;
        // A system that is still emitting is left alone. One that has stopped, or is only waiting
        // for its last particles, starts a new cycle and keeps the particles it has.
        if (s.playing && s.emitting)
            continue;
        s.playing = true;
        s.emitting = true;
        s.hasRun = true;
        s.cycleTime = 0;
        s.emitAccumulator = 0;
        // Bursts at time 0 go out at once, so that a copy played this frame shows this frame.
        for (const ParticleBurst& b : ps->bursts)
            if (b.time <= 0)
                ps->Emit(b.count);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    std::vector<ParticleSystem*> systems =
        withChildren ? Owner().GetComponentsInChildren<ParticleSystem>(true)
                     : std::vector<ParticleSystem*>{this};
    if (withChildren && std::find(systems.begin(), systems.end(), this) == systems.end())
        systems.push_back(this);
    for (ParticleSystem* ps : systems) {
        // hasRun stays set, so the next Simulate() that finds no particles left reports the
        // finish.
        ps->state_.playing = false;
        ps->state_.emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear)
            ps->state_.particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    std::vector<ParticleSystem*> systems =
        withChildren ? Owner().GetComponentsInChildren<ParticleSystem>(true)
                     : std::vector<ParticleSystem*>{this};
    if (withChildren && std::find(systems.begin(), systems.end(), this) == systems.end())
        systems.push_back(this);
    for (ParticleSystem* ps : systems) ps->state_.particles.clear();
}

float ParticleSystem::Random01() {
    uint32_t& x = state_.rng;
    // Seeded on first use, since zero is the one state xorshift can never leave. The final | 1
    // keeps the seed derived from the id from being zero.
    if (x == 0)
        x = randomSeed ? randomSeed : (uint32_t(GetInstanceID()) * 2654435761u) | 1u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return float(x >> 8) / float(1u << 24);
}

float ParticleSystem::Draw(const FloatRange& r) {
    // A range with equal ends gives exactly that value but still uses up one random number.
    return r.min + (r.max - r.min) * Random01();
}

void ParticleSystem::Emit(int count) {
    // Particles beyond maxParticles are dropped, not saved for later; a count of 0 or less emits
    // nothing.
    for (int i = 0; i < count && int(state_.particles.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // A direction on the unit sphere, then shaped.
    float z = Random01() * 2 - 1;
    float a = Random01() * 6.2831853f;
    float rxy = std::sqrt(std::max(0.0f, 1 - z * z));
    Vector3 dir(rxy * std::cos(a), rxy * std::sin(a), z);
    Vector3 local(0);
    switch (shape) {
        case ParticleShape::Sphere:
            // The cube root fills the ball evenly: half the radius holds an eighth of the volume,
            // and a draw of 0.125 lands at 0.5.
            local = dir * shapeRadius * std::cbrt(Random01());
            break;
        case ParticleShape::Hemisphere:
            // Folds the lower half up, so particles leave towards the object's +z.
            dir.z = std::abs(dir.z);
            local = dir * shapeRadius * std::cbrt(Random01());
            break;
        case ParticleShape::Cone: {
            // Clamped short of 90 degrees, where the tangent grows without bound.
            float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * math::DEG2RAD);
            // The square root does for a disc what the cube root does for a ball: a quarter of the
            // area lies within half the radius.
            float r = std::sqrt(Random01());
            float b = Random01() * 6.2831853f;
            Vector2 disc(r * std::cos(b), r * std::sin(b));
            local = Vector3(disc * shapeRadius, 0);
            // The same disc point sets both start and direction: the centre flies straight along
            // +z, and the rim leans outwards by the full cone angle.
            dir = glm::normalize(Vector3(disc * spread, 1));
            break;
        }
    }
    const Transform& t = GetTransform();
    Particle p;
    // Converted to world space once, at birth, so later movement of the object does not drag the
    // particle along.
    p.position = t.TransformPoint(local);
    p.velocity = t.TransformDirection(dir) * Draw(startSpeed);
    p.age = 0;
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(Draw(startLifetime), 1e-3f);
    p.size = Draw(startSize);
    state_.particles.push_back(p);
}

bool ParticleSystem::Simulate(float dt) {
    State& s = state_;
    dt = std::max(dt, 0.0f);
    if (s.emitting) {
        float previous = s.cycleTime;
        float now = previous + dt;
        // Without this floor, a looping system of duration 0 would never get through the loop
        // below.
        float d = std::max(duration, 1e-3f);
        // Walk the cycle boundaries crossed in this step (several when looping fast).
        while (true) {
            // Each pass covers the slice from previous to end within one cycle. With a duration of
            // 1, a looping system at time 0 and dt = 2.5 runs slices of 1, 1 and 0.5, and ends at
            // cycle time 0.5.
            float end = std::min(now, d);
            for (const ParticleBurst& b : bursts)
                if (b.time > previous && b.time <= end)
                    Emit(b.count);
            // The fraction carries over: 30 particles per second at 1/60 s adds 0.5 a step, so one
            // goes out every second step.
            s.emitAccumulator += rateOverTime * (end - previous);
            int whole = int(s.emitAccumulator);
            if (whole > 0) {
                Emit(whole);
                s.emitAccumulator -= float(whole);
            }
            if (now < d) {
                s.cycleTime = now;
                break;
            }
            if (!looping) {
                s.cycleTime = d;
                // Emission ends here, but playing stays true until the last particle has died.
                s.emitting = false;
                break;
            }
            now -= d;
            previous = 0;
            // The test above is strict at its lower end and would miss bursts at time 0, so each
            // new cycle sends them here, as Play() does for the first.
            for (const ParticleBurst& b : bursts)
                if (b.time <= 0)
                    Emit(b.count);
        }
    }
    Vector3 g(0, -GRAVITY * gravityModifier, 0);
    auto& ps = s.particles;
    for (Particle& p : ps) {
        p.age += dt;
        // Velocity is updated before position, so gravity already acts on this step's movement.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    ps.erase(
        std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        ps.end());
    // Checked after the removal, so the step that kills the last particle also reports the end.
    // Clearing hasRun makes that happen once per run; particles from a bare Emit() without Play()
    // report nothing.
    if (s.hasRun && !s.emitting && ps.empty()) {
        s.playing = false;
        s.hasRun = false;
        return true;
    }
    return false;
}

void ParticleSystem::Finish() {
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Callback: {
            // A listener may deactivate or destroy the object (a pool taking it back).
            std::vector<Ref<Component>> listeners;
            // The list is copied before the first call because a callback may change the object's
            // components; each entry is tested again just before its turn.
            for (auto& c : Owner().Components()) listeners.emplace_back(c.get());
            for (auto& c : listeners)
                if (c)
                    c->OnParticleSystemStopped();
            break;
        }
        case ParticleStopAction::Disable:
            Owner().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            GetWorld().Destroy(Owner());
            break;
    }
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startColor * colors::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

float ParticleSystem::ParticleSize(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With multipliers 1 and 0, a particle of start size 2 measures 1 halfway through its life.
    return p.size * math::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

Bounds ParticleSystem::WorldBounds() const {
    auto& ps = state_.particles;
    if (ps.empty())
        return Renderer::WorldBounds();
    Bounds b(ps[0].position, Vector3(0));
    float biggest = 0;
    for (auto& p : ps) {
        b.Encapsulate(p.position);
        // Takes the larger of the two multipliers instead of the size at the particle's present
        // age, which is simpler and never smaller for non-negative sizes.
        biggest = std::max(biggest, p.size * std::max(sizeOverLifetimeStart, sizeOverLifetimeEnd));
    }
    b.extents += Vector3(biggest * 0.5f);
    return b;
}

}  // namespace engine

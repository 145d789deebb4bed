/*
 * Runs particle systems through simulated frames in a headless world and checks when particles
 * appear and die and when the stop notification goes out. A system is set up while its object is
 * off, then switched on and played, and time moves only through Frames, Seconds or Simulate.
 * StopListener sits on the same object as the system and counts the notifications, which come from
 * a later frame and not from inside Stop.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Counts stop notifications; optionally switches its object off from inside
// the notification, as a pool taking back an effect does.
class StopListener final : public Cloneable<StopListener> {
public:
    int stops = 0;
    bool deactivate = false;
    void OnParticleSystemStopped() override {
        ++stops;
        if (deactivate)
            Owner().SetActive(false);
    }
};

}  // namespace

class Particles : public testing_support::HeadlessWorld {
protected:
    // The reference stays tied to the object, so tests add listeners or change settings after this
    // returns and before Play. The default of no parent makes a root object.
    ParticleSystem& MakeBurst(const char* name, int count, float lifetime,
                              Transform* parent = nullptr) {
        // Configured while switched off, as a template is, so that nothing plays on enable.
        SceneObject& o = Make(name, parent);
        o.SetActive(false);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.duration = 0.5f;
        ps.startLifetime = lifetime;
        // One burst at time 0 and no rate set: the exact counts below rely on nothing else
        // emitting.
        ps.bursts = {{0, count}};
        o.SetActive(true);
        return ps;
    }
};

TEST_F(Particles, ABurstEmitsItsCountAtPlayAndTheyDieAfterTheirLifetime) {
    auto& ps = MakeBurst("fx", 30, 1.0f);
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 30);
    EXPECT_TRUE(ps.IsPlaying());
    // 0.9 s and then 1.1 s lie on either side of the 1 s lifetime, leaving room for the frame step
    // instead of testing the very moment of death.
    Seconds(0.9);
    EXPECT_EQ(ps.ParticleCount(), 30);
    Seconds(0.2);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(Particles, FinishingTellsEveryComponentOfItsObjectOnce) {
    auto& ps = MakeBurst("fx", 5, 0.3f);
    auto& a = ps.Owner().AddComponent<StopListener>();
    auto& b = ps.Owner().AddComponent<StopListener>();
    ps.Play();
    Seconds(0.25);
    EXPECT_EQ(a.stops, 0);  // particles are still alive (and the cycle runs to 0.5 s)
    // Now 0.75 s in, past both the 0.3 s lifetime and the 0.5 s cycle.
    Seconds(0.5);
    EXPECT_EQ(a.stops, 1);
    EXPECT_EQ(b.stops, 1);
    // An idle system must not repeat the notification on later frames.
    Seconds(1);
    EXPECT_EQ(a.stops, 1);
}

TEST_F(Particles, StopLetsTheParticlesDieBeforeTellingAndStopAndClearTellsAtTheNextFrame) {
    auto& ps = MakeBurst("fx", 5, 1.0f);
    auto& listener = ps.Owner().AddComponent<StopListener>();
    // A 10 s cycle cannot run out during the test, so it is Stop that ends the emission.
    ps.duration = 10;
    ps.Play();
    Frames(1);
    ps.Stop();
    // Stop ends playing at once, but the system stays alive while particles remain, and the
    // notification waits for the last of them.
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    Frames(1);
    EXPECT_EQ(listener.stops, 0);
    Seconds(1.1);
    EXPECT_EQ(listener.stops, 1);

    ps.Play();
    // Clearing leaves no particles to wait for, so the next frame can report the stop.
    ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_EQ(listener.stops, 1);  // never from inside Stop
    Frames(1);
    EXPECT_EQ(listener.stops, 2);
}

TEST_F(Particles, ASystemThatNeverPlayedIsNotReportedAsStopped) {
    auto& ps = MakeBurst("fx", 5, 0.1f);
    auto& listener = ps.Owner().AddComponent<StopListener>();
    ps.Stop();
    Seconds(1);
    EXPECT_EQ(listener.stops, 0);
}

TEST_F(Particles, AListenerMaySwitchTheObjectOffWhileBeingTold) {
    auto& first = MakeBurst("first", 3, 0.1f);
    auto& second = MakeBurst("second", 3, 0.1f);
    // Both systems have the same timing and so finish together. The first listener switches its
    // object off while the second system may still have to be told; a count of 1 on each shows
    // that neither is skipped nor told twice.
    auto& l1 = first.Owner().AddComponent<StopListener>();
    l1.deactivate = true;
    auto& l2 = second.Owner().AddComponent<StopListener>();
    l2.deactivate = true;
    first.Play();
    second.Play();
    Seconds(1);
    EXPECT_EQ(l1.stops, 1);
    EXPECT_EQ(l2.stops, 1);
    EXPECT_FALSE(first.Owner().ActiveSelf());
    // Played again when its object comes back, like a pooled effect.
    first.playOnAwake = true;
    first.Owner().SetActive(true);
    EXPECT_TRUE(first.IsPlaying());
}

TEST_F(Particles, PlayAndStopReachTheChildrenUnlessAskedNotTo) {
    auto& parent = MakeBurst("parent", 2, 5);
    auto& child = MakeBurst("child", 2, 5, &parent.GetTransform());
    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying());
    // The parent is already playing, yet a second Play must still pass on to the child.
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(Particles, PlayOnAwakeStartsWhenTheObjectIsEnabled) {
    SceneObject& o = Make("fx");
    o.SetActive(false);
    // playOnAwake is left at its default here, and adding the component to a switched-off object
    // must not start it.
    auto& ps = o.AddComponent<ParticleSystem>();
    EXPECT_FALSE(ps.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(Particles, GravitySizeAndColourChangeOverLife) {
    auto& ps = MakeBurst("fx", 1, 2.0f);
    // With no start speed and a shape of zero radius, gravity alone moves the particle.
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    ps.sizeOverLifetimeStart = 1;
    ps.sizeOverLifetimeEnd = 0;
    ps.startSize = 2;
    ps.colorOverLifetimeStart = {1, 1, 1, 1};
    ps.colorOverLifetimeEnd = {1, 0, 0, 0};
    ps.shapeRadius = 0;
    ps.Play();
    // A single step of 1 s is half of the 2 s life: size is 2 × 0.5 = 1, and green and alpha are
    // halfway from 1 to 0. Velocity changes before position, so the fall is 9.81 and not 4.9.
    ps.Simulate(1.0f);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const auto& p = ps.Particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-4f);
    EXPECT_LT(p.position.y, -9.0f);  // fell about g t² (stepped once here)
    EXPECT_NEAR(ps.ParticleSize(p), 1.0f, 1e-5f);
    EXPECT_NEAR(ps.ParticleColor(p).y, 0.5f, 1e-5f);
    EXPECT_NEAR(ps.ParticleColor(p).w, 0.5f, 1e-5f);
}

TEST_F(Particles, RateAndLoopingKeepEmittingAndRespectTheMaximum) {
    SceneObject& o = Make("fx");
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    o.SetActive(true);
    ps.looping = true;
    // The cycle is shorter than the 3 s run, so emission depends on looping. Particles live 10 s
    // and none dies: 100 are there after 1 s, and the 300 due after 3 s are held at 150.
    ps.duration = 1;
    ps.rateOverTime = 100;
    ps.startLifetime = 10;
    ps.maxParticles = 150;
    ps.Play();
    Seconds(1.0);
    EXPECT_NEAR(ps.ParticleCount(), 100, 2);
    Seconds(2.0);
    EXPECT_EQ(ps.ParticleCount(), 150);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(Particles, ACopyStartsWithoutTheOriginalsParticles) {
    auto& ps = MakeBurst("fx", 10, 5);
    ps.Play();
    // Settings such as the bursts are copied, but the running state is not, even though the
    // original is playing.
    auto& copy = world.Instantiate(ps);
    EXPECT_EQ(copy.ParticleCount(), 0);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.bursts.size(), 1u);
}

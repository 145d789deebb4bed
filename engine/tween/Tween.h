#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
class Sequence;
// A handle keeps the tween object readable (IsActive, IsComplete) after it ended.
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType {
    Restart,      // every loop plays from the start again
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop carries on from where the last one ended
};

// A value that changes over time. Made by the functions of Tweens.h, played by
// the world's TweenSystem after the frame's routines. The setters are meant to
// be called right after creation, before the tween's first update.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease ease);
    TweenPtr SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    // Seconds before the tween starts; the start value is read when it does.
    TweenPtr SetDelay(float seconds);
    // -1 loops forever.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time: the tween runs at the same pace whatever the time scale.
    TweenPtr SetIgnoreTimeScale(bool ignore = true);
    // The object the tween changes. Once it is destroyed the tween stops without
    // touching it or calling back; KillTweensOf finds tweens by it.
    TweenPtr SetTarget(const Object* target);
    TweenPtr OnStart(Callback callback);
    // After every change of the value.
    TweenPtr OnUpdate(Callback callback);
    // At the end of every loop.
    TweenPtr OnStepComplete(Callback callback);
    // Once, when the last loop ends (also through Complete or Kill(true)).
    TweenPtr OnComplete(Callback callback);
    // When the tween stops for any reason, after OnComplete.
    TweenPtr OnKill(Callback callback);

    // Stops the tween where it stands, or first jumps to its end state with its callbacks.
    void Kill(bool complete = false);
    // Jumps to the end state, calls back and stops. An endless tween ends its current loop.
    void Complete();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // Still playing or waiting: neither complete nor killed.
    bool IsActive() const { return !killed_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool HasStarted() const { return started_; }
    // One loop, in seconds.
    float Duration() const { return duration_; }
    // Delay excluded; infinity for endless loops.
    double FullDuration() const;
    // Seconds played since the delay ended.
    double Elapsed() const { return elapsed_; }
    int CompletedLoops() const { return loop_; }
    int Loops() const { return loops_; }
    float Delay() const { return delay_; }
    bool IgnoresTimeScale() const { return ignoreTimeScale_; }
    Object* Target() const { return target_.Raw(); }
    bool HasTarget() const { return hasTarget_; }

    // Moves the tween on by dt seconds of its own time; what the TweenSystem calls.
    void Advance(float dt);

protected:
    // Reads the start value; once, when the delay is over.
    virtual void Startup() {}
    // Sets the target at `position`: the eased share of a loop, whole loops added
    // for incremental loops (so 2.5 is half way through the third loop).
    virtual void Render(float position) = 0;
    // Plays loop `loop` at its raw progress t (0..1); sequences move their children here.
    virtual void RenderLoop(int loop, float t);
    float EasedPosition(int loop, float t) const;
    bool TargetAlive() const { return !hasTarget_ || target_.Raw() != nullptr; }
    // SetTarget for constructors, where there is no handle yet.
    void BindTarget(const Object* target) {
        hasTarget_ = target != nullptr;
        target_ = RefBase(target);
    }
    TweenPtr Self() { return shared_from_this(); }

    float duration_;
    Ease ease_;
    float overshoot_ = DEFAULT_OVERSHOOT;
    float period_ = 0;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;

private:
    friend class Sequence;
    friend class TweenSystem;

    void EnsureStarted();
    // Jumps to `elapsed` seconds after the delay, calling back for every loop end passed.
    void GotoElapsed(double elapsed);
    void Finish();
    // Silent stop: the target is gone.
    void Drop() { killed_ = true; }
    // Back to "not complete" for a sequence loop that plays the child again.
    void Rewind();

    float delay_ = 0;
    double delayLeft_ = 0;
    double elapsed_ = 0;
    int loop_ = 0;
    bool ignoreTimeScale_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool inSequence_ = false;
    bool hasTarget_ = false;
    RefBase target_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// Tweens and callbacks laid out on a timeline and played as one tween.
// Append places after everything so far, Join beside the last appended or
// joined tween, Insert at a given second. Sequences ease linearly by default.
class Sequence final : public Tween {
public:
    Sequence();

    SequencePtr Append(TweenPtr tween);
    SequencePtr Join(TweenPtr tween);
    SequencePtr Insert(float at, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr AppendCallback(Callback callback);
    SequencePtr InsertCallback(float at, Callback callback);

    size_t ChildCount() const { return children_.size(); }

protected:
    void Render(float) override {}
    void RenderLoop(int loop, float t) override;

private:
    struct Child {
        TweenPtr tween;  // empty for a callback
        Callback callback;
        double start = 0;
        double span = 0;  // the child's delay and all its loops
    };
    SequencePtr Place(double at, TweenPtr tween, Callback callback);
    void MoveTo(double time);
    void GotoChild(Child& child, double time);
    void RewindChildren();

    std::vector<Child> children_;
    double lastStart_ = 0;  // where Join places
    double playhead_ = -1;  // -1: before the start, so callbacks at 0 run
    int passLoop_ = 0;
};

// Plays the tweens of one world, once a frame after update and routines.
class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    void AfterRoutines() override;
    void Add(TweenPtr tween);
    // Kills (or completes) every playing tween whose target is `target`; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    // Playing or waiting tweens, sequences counted once.
    size_t ActiveCount() const;

    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // The tween system of the current world.
    static TweenSystem& Current();

private:
    World& world_;
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> added_;
    Ease defaultEase_ = Ease::OutQuad;
    bool updating_ = false;
};

}  // namespace engine

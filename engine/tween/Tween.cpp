/*
 * Moves values over time, singly or arranged in a sequence. `AfterRoutines` hands scaled or real
 * time to `Advance`, which uses up the delay, starts the tween when first needed and lets
 * `GotoElapsed` turn elapsed time into a loop number and a share of that loop for `RenderLoop`. A
 * sequence is itself a tween: its `RenderLoop` moves a playhead that drives the children, which
 * the system then no longer updates. Callbacks may kill tweens or add new ones, hence the repeated
 * `IsActive` and `TargetAlive` checks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Tween -------------------------------------------------------------------

Tween::Tween(float duration)
    : duration_(std::max(duration, 0.0f)),
      ease_(World::HasCurrent() ? TweenSystem::Current().DefaultEase() : Ease::OutQuad) {}

Tween::~Tween() = default;

// Also resets the overshoot and period, so values from an earlier three-argument call do not carry
// over.
TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    overshoot_ = DEFAULT_OVERSHOOT;
    period_ = 0;
    return Self();
}

TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease;
    overshoot_ = overshootOrAmplitude;
    period_ = period;
    return Self();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(seconds, 0.0f);
    if (!started_)
        delayLeft_ = delay_;
    return Self();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; zero becomes one loop.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return Self();
}

TweenPtr Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return Self();
}

TweenPtr Tween::SetTarget(const Object* target) {
    BindTarget(target);
    return Self();
}

TweenPtr Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return Self();
}
TweenPtr Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return Self();
}

double Tween::FullDuration() const {
    // An endless tween of zero length counts as 0 long, so `GotoElapsed` ends it at once.
    if (loops_ < 0)
        return duration_ > 0 ? std::numeric_limits<double>::infinity() : 0;
    return double(duration_) * loops_;
}

void Tween::Kill(bool complete) {
    if (!IsActive())
        return;
    if (complete)
        return Complete();
    killed_ = true;
    if (onKill_)
        onKill_();
}

void Tween::Complete() {
    if (!IsActive())
        return;
    if (!TargetAlive())
        return Drop();
    // A tween completed during its delay still needs its startup and onStart_ before the end is
    // rendered, and onStart_ may kill it.
    EnsureStarted();
    if (!IsActive())
        return;
    if (loops_ >= 0) {
        GotoElapsed(FullDuration());
        return;
    }
    // An endless tween has no final time, so it goes to the end of the loop it is in and finishes
    // there.
    RenderLoop(loop_, 1);
    if (IsActive() && TargetAlive())
        Finish();
}

void Tween::Advance(float dt) {
    if (!IsActive())
        return;
    if (!TargetAlive())
        return Drop();
    if (paused_)
        return;
    double step = dt;
    if (delayLeft_ > 0) {
        delayLeft_ -= step;
        if (delayLeft_ > 0)
            return;
        // Time beyond the delay counts towards the tween: with 0.25 s left and a step of 0.75 s,
        // it moves on by 0.5 s.
        step = -delayLeft_;
        delayLeft_ = 0;
    }
    EnsureStarted();
    if (!IsActive() || !TargetAlive())
        return;
    GotoElapsed(elapsed_ + step);
}

void Tween::EnsureStarted() {
    if (started_)
        return;
    // Set before the callbacks run, so an onStart_ that calls `Complete` does not start the tween
    // a second time.
    started_ = true;
    delayLeft_ = 0;
    Startup();
    if (onStart_)
        onStart_();
}

// With a duration of 2 and 3 loops, 4.5 s gives loop 2 at t = 0.25, and coming from loop 0
// onStepComplete_ runs twice. The exact end is the last loop at t = 1, not a further loop at 0,
// and its step callback is left to `Finish`.
void Tween::GotoElapsed(double elapsed) {
    double full = FullDuration();
    bool end = elapsed >= full;
    int loop;
    float t;
    if (duration_ <= 0) {
        end = true;
        elapsed = 0;
        loop = std::max(loops_, 1) - 1;
        t = 1;
    } else if (end) {
        elapsed = full;
        loop = loops_ - 1;
        t = 1;
    } else {
        double loops = elapsed / duration_;
        loop = int(loops);
        t = float(loops - loop);
    }
    int previous = loop_;
    elapsed_ = elapsed;
    loop_ = loop;
    RenderLoop(loop, t);
    for (int k = previous; k < loop && IsActive() && TargetAlive(); ++k)
        if (onStepComplete_)
            onStepComplete_();
    if (end && IsActive() && TargetAlive())
        Finish();
}

void Tween::Finish() {
    // Marked complete before the callbacks, which run in the order step, complete, kill.
    complete_ = true;
    loop_ = std::max(loops_, 1);
    if (onStepComplete_)
        onStepComplete_();
    if (onComplete_)
        onComplete_();
    if (onKill_)
        onKill_();
}

// Leaves started_ set, so a replay repeats neither `Startup` nor onStart_.
void Tween::Rewind() {
    complete_ = false;
    loop_ = 0;
    elapsed_ = 0;
}

// Yoyo mirrors odd loops, so loop 1 at t = 0.25 eases 0.75. Incremental adds the loop number: an
// eased 0.5 in loop 2 gives 2.5.
float Tween::EasedPosition(int loop, float t) const {
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    float eased = EaseValue(ease_, backwards ? 1 - t : t, overshoot_, period_);
    return loopType_ == LoopType::Incremental ? float(loop) + eased : eased;
}

void Tween::RenderLoop(int loop, float t) {
    Render(EasedPosition(loop, t));
    if (onUpdate_)
        onUpdate_();
}

// ---- Sequence ----------------------------------------------------------------

Sequence::Sequence() : Tween(0) {
    // Replaces the default ease chosen by the base constructor, so children run at their own pace
    // unless an ease is set on the sequence.
    ease_ = Ease::Linear;
}

// The child's delay, loops and duration are read here to set its span and the sequence's length,
// so set them before adding it; later changes do not move what follows. Appending 1 s and then 2 s
// gives starts 0 and 1 and a length of 3.
SequencePtr Sequence::Place(double at, TweenPtr tween, Callback callback) {
    Child child;
    child.start = std::max(at, 0.0);
    if (tween) {
        tween->inSequence_ = true;
        if (tween->loops_ < 0)
            tween->loops_ = 1;  // an endless child would never let the sequence end
        child.span = tween->delay_ + tween->FullDuration();
    }
    child.tween = std::move(tween);
    child.callback = std::move(callback);
    duration_ = float(std::max<double>(duration_, child.start + child.span));
    // upper_bound places a new child after those with the same start, so equal starts keep the
    // order in which they were added.
    auto at_ = std::upper_bound(children_.begin(), children_.end(), child.start,
                                [](double s, const Child& c) { return s < c.start; });
    children_.insert(at_, std::move(child));
    return std::static_pointer_cast<Sequence>(Self());
}

SequencePtr Sequence::Append(TweenPtr tween) {
    // Saved before `Place` lengthens the sequence. Intervals and callbacks leave it alone, so
    // `Join` still lines up with the last appended or inserted tween.
    lastStart_ = duration_;
    return Place(duration_, std::move(tween), {});
}

SequencePtr Sequence::Join(TweenPtr tween) {
    return Place(lastStart_, std::move(tween), {});
}

SequencePtr Sequence::Insert(float at, TweenPtr tween) {
    lastStart_ = at;
    return Place(at, std::move(tween), {});
}

SequencePtr Sequence::AppendInterval(float seconds) {
    duration_ += std::max(seconds, 0.0f);
    return std::static_pointer_cast<Sequence>(Self());
}

SequencePtr Sequence::AppendCallback(Callback callback) {
    return Place(duration_, {}, std::move(callback));
}

SequencePtr Sequence::InsertCallback(float at, Callback callback) {
    return Place(at, {}, std::move(callback));
}

void Sequence::RenderLoop(int loop, float t) {
    // Finish every pass that was crossed, so each child ends (and calls back) in order.
    while (passLoop_ < loop && IsActive()) {
        bool backwards = loopType_ == LoopType::Yoyo && passLoop_ % 2 == 1;
        MoveTo(backwards ? 0 : duration_);
        ++passLoop_;
        // A yoyo pass begins where the previous one ended; the other types start over and need
        // their children put back.
        if (loopType_ != LoopType::Yoyo)
            RewindChildren();
    }
    if (!IsActive())
        return;
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    float eased = EaseValue(ease_, backwards ? 1 - t : t, overshoot_, period_);
    // Back and elastic eases leave 0..1, but the playhead must stay within the sequence.
    MoveTo(std::clamp<double>(double(eased) * duration_, 0, duration_));
    if (IsActive() && onUpdate_)
        onUpdate_();
}

void Sequence::MoveTo(double time) {
    double from = playhead_;
    playhead_ = time;
    // Forward moves visit children by rising start and can stop at the first one still ahead. A
    // callback fires only when the playhead crosses its start in this direction.
    if (time >= from) {
        for (size_t i = 0; i < children_.size() && IsActive(); ++i) {
            Child& c = children_[i];
            if (c.start > time)
                break;
            if (!c.tween) {
                if (from < c.start && c.callback) {
                    Callback callback = c.callback;  // it may add children
                    callback();
                }
                continue;
            }
            if (from - c.start >= c.span)
                continue;  // already at its end
            GotoChild(c, time - c.start);
        }
    } else {
        // Backward moves go from last to first, so where children share a value the earliest one
        // writes last.
        for (size_t i = children_.size(); i-- > 0 && IsActive();) {
            Child& c = children_[i];
            if (!c.tween || from <= c.start)
                continue;  // not reached yet
            // Both times are limited to the child's span; if they match, it has nothing to do.
            // With start 1 and span 2, going from 5 to 4 gives 2 both times.
            if (std::min(from - c.start, c.span) == std::min(std::max(time - c.start, 0.0), c.span))
                continue;
            GotoChild(c, std::max(time - c.start, 0.0));
        }
    }
}

void Sequence::GotoChild(Child& child, double local) {
    Tween& tween = *child.tween;
    if (tween.killed_)
        return;
    if (!tween.TargetAlive())
        return tween.Drop();
    double elapsed = local - tween.delay_;
    // During its delay a child that has not begun stays unstarted, while one reached by moving
    // back is held at its beginning.
    if (elapsed < 0) {
        if (!tween.started_)
            return;
        elapsed = 0;
    }
    double full = tween.FullDuration();
    elapsed = std::min(elapsed, full);
    if (tween.complete_) {
        if (elapsed >= full)
            return;
        // A finished child is reopened only when the playhead has moved back before its end.
        tween.Rewind();
    }
    tween.EnsureStarted();
    if (tween.IsActive())
        tween.GotoElapsed(elapsed);
}

void Sequence::RewindChildren() {
    // Last to first, so the earliest child's starting value is the one that remains.
    for (size_t i = children_.size(); i-- > 0;) {
        Child& c = children_[i];
        if (!c.tween || !c.tween->started_ || c.tween->killed_ || !c.tween->TargetAlive())
            continue;
        c.tween->Rewind();
        c.tween->RenderLoop(0, 0);
    }
    // Lies before every start, so a callback at 0 fires again in the next pass.
    playhead_ = -1;
}

// ---- TweenSystem -------------------------------------------------------------

TweenSystem::TweenSystem(World& world) : world_(world) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() {
    return World::Current().System<TweenSystem>();
}

// Tweens added by a callback during the update wait in added_ and first advance in the next
// update.
void TweenSystem::Add(TweenPtr tween) {
    if (!tween)
        return;
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenSystem::AfterRoutines() {
    const TimeState& time = world_.GetTimeState();
    float scaled = time.deltaTime;
    float real = time.unscaledDeltaTime;
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.inSequence_)
            tween.Advance(tween.ignoreTimeScale_ ? real : scaled);
    }
    updating_ = false;
    // Tweens placed in a sequence are dropped here too, since the sequence holds and drives them.
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->inSequence_; });
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    std::vector<TweenPtr> found;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->IsActive() && !t->inSequence_ && t->hasTarget_ && t->target_.Raw() == &target)
                found.push_back(t);
    // Killed from a separate list because the callbacks may add tweens and so change the lists
    // being searched.
    for (auto& t : found) t->Kill(complete);
    return int(found.size());
}

void TweenSystem::KillAll(bool complete) {
    // Works on a copy for the same reason; tweens that callbacks add meanwhile are not killed.
    std::vector<TweenPtr> all = tweens_;
    all.insert(all.end(), added_.begin(), added_.end());
    for (auto& t : all)
        if (!t->inSequence_)
            t->Kill(complete);
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->IsActive() && !t->inSequence_)
                ++n;
    return n;
}

}  // namespace engine

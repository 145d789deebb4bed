#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// Any value through a getter and a setter, from the value read at start to `end`.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Starts from this value instead of the one read when the tween starts.
    std::shared_ptr<ValueTween> From(T start) {
        start_ = start;
        hasFrom_ = true;
        return std::static_pointer_cast<ValueTween>(Self());
    }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void Startup() override {
        if (!hasFrom_)
            start_ = getter_();
    }
    void Render(float p) override { setter_(p == 1 ? end_ : start_ + (end_ - start_) * p); }

private:
    Getter getter_;
    Setter setter_;
    T end_;
    T start_{};
    bool hasFrom_ = false;
};

// A kick away from the start value that swings back and settles on it.
// vibrato: swings after the kick; elasticity 0..1: how far a swing goes past the start.
template <class T>
class PunchTween final : public Tween {
public:
    PunchTween(std::function<T()> getter, std::function<void(const T&)> setter, T punch,
               float duration, int vibrato, float elasticity)
        : Tween(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          punch_(punch),
          halfWaves_(float(std::max(vibrato, 0) + 1)),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
        ease_ = Ease::Linear;
    }

protected:
    void Startup() override { start_ = getter_(); }
    void Render(float p) override {
        p -= std::floor(p);  // incremental loops punch again from the same start
        if (p <= 0 || p >= 1)
            return setter_(start_);
        float wave = std::sin(3.14159265f * halfWaves_ * p) * (1 - p);
        if (wave < 0)
            wave *= elasticity_;
        setter_(start_ + punch_ * wave);
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T punch_;
    T start_{};
    float halfWaves_;
    float elasticity_;
};

// Random jolts around the start value that end on it.
// vibrato: jolts per second; randomness: degrees (0..180, more is fully random)
// by which each jolt may turn from the opposite of the last; snapping rounds
// to whole units; fadeOut shrinks the jolts to nothing by the end.
template <class T>
class ShakeTween final : public Tween {
public:
    ShakeTween(std::function<T()> getter, std::function<void(const T&)> setter, float duration,
               T strength, int vibrato, float randomness, bool snapping, bool fadeOut)
        : Tween(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(randomness),
          snapping_(snapping),
          fadeOut_(fadeOut) {
        ease_ = Ease::Linear;
    }

protected:
    void Startup() override;
    void Render(float p) override {
        p -= std::floor(p);
        T value = start_;
        if (p > 0 && p < 1) {
            float segment = p * float(points_.size() + 1);
            size_t i = size_t(segment);
            float f = segment - float(i);
            T from = i == 0 ? T(0) : points_[i - 1];
            T to = i < points_.size() ? points_[i] : T(0);
            value += from + (to - from) * f;
        }
        if (snapping_)
            value = glm::round(value);
        setter_(value);
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T strength_;
    int vibrato_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    T start_{};
    std::vector<T> points_;  // offsets from the start; the path runs 0, points..., 0
};

namespace tween_detail {
// Unit directions for the jolts of a shake.
std::vector<Vector3> ShakeDirections(size_t count, float randomness, bool planar);
}  // namespace tween_detail

template <class T>
void ShakeTween<T>::Startup() {
    start_ = getter_();
    size_t jolts = size_t(std::max(2, int(float(vibrato_) * duration_)));
    bool planar = true;
    if constexpr (std::is_same_v<T, Vector3>)
        planar = strength_.z == 0;
    auto directions = tween_detail::ShakeDirections(jolts - 1, randomness_, planar);
    points_.clear();
    for (size_t k = 0; k < directions.size(); ++k) {
        float fade = fadeOut_ ? 1 - float(k) / float(jolts) : 1;
        T direction;
        if constexpr (std::is_same_v<T, Vector2>)
            direction = Vector2(directions[k]);
        else
            direction = directions[k];
        points_.push_back(direction * strength_ * fade);
    }
}

// ---- making tweens (each starts playing on the current world's TweenSystem) ----

// Registers a tween made by hand.
template <class T>
std::shared_ptr<T> Play(std::shared_ptr<T> tween) {
    TweenSystem::Current().Add(tween);
    return tween;
}

template <class T>
std::shared_ptr<ValueTween<T>> TweenValue(const Object* target, std::function<T()> getter,
                                          std::function<void(const T&)> setter, T end,
                                          float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    t->SetTarget(target);
    return Play(t);
}
// Alpha, a counter, the time scale: any float. `target` may be null (nothing to outlive).
std::shared_ptr<ValueTween<float>> TweenFloat(const Object* target, std::function<float()> getter,
                                              std::function<void(const float&)> setter, float end,
                                              float duration);
// Sizes and anchored positions of widgets.
std::shared_ptr<ValueTween<Vector2>> TweenVector2(const Object* target,
                                                  std::function<Vector2()> getter,
                                                  std::function<void(const Vector2&)> setter,
                                                  Vector2 end, float duration);
std::shared_ptr<ValueTween<Vector3>> TweenVector3(const Object* target,
                                                  std::function<Vector3()> getter,
                                                  std::function<void(const Vector3&)> setter,
                                                  Vector3 end, float duration);
// Colours as RGBA.
std::shared_ptr<ValueTween<Vector4>> TweenColor(const Object* target,
                                                std::function<Vector4()> getter,
                                                std::function<void(const Vector4&)> setter,
                                                Vector4 end, float duration);

// Transform tweens; their target is the transform.
TweenPtr TweenScale(Transform& transform, const Vector3& end, float duration);
TweenPtr TweenScale(Transform& transform, float end, float duration);
TweenPtr TweenPosition(Transform& transform, const Vector3& end, float duration);
TweenPtr TweenLocalPosition(Transform& transform, const Vector3& end, float duration);
// To Euler angles in degrees, the short way round.
TweenPtr TweenRotation(Transform& transform, const Vector3& endEuler, float duration);
TweenPtr TweenLocalRotation(Transform& transform, const Vector3& endEuler, float duration);
// Turns by `degrees` about the object's own `axis`, however far; with incremental
// loops it keeps turning.
TweenPtr TweenLocalRotateBy(Transform& transform, const Vector3& axis, float degrees,
                            float duration);
// The same about an axis fixed in the world.
TweenPtr TweenRotateBy(Transform& transform, const Vector3& axis, float degrees, float duration);

TweenPtr PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
TweenPtr PunchLocalPosition(Transform& transform, const Vector3& punch, float duration,
                            int vibrato = 10, float elasticity = 1);
TweenPtr PunchVector2(const Object* target, std::function<Vector2()> getter,
                      std::function<void(const Vector2&)> setter, const Vector2& punch,
                      float duration, int vibrato = 10, float elasticity = 1);

TweenPtr ShakeLocalPosition(Transform& transform, float duration, const Vector3& strength,
                            int vibrato = 10, float randomness = 90, bool snapping = false,
                            bool fadeOut = true);
TweenPtr ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
// Anchored positions of widgets.
TweenPtr ShakeVector2(const Object* target, std::function<Vector2()> getter,
                      std::function<void(const Vector2&)> setter, float duration,
                      const Vector2& strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);

SequencePtr NewSequence();
// Calls back after `seconds` (scaled time unless told otherwise).
TweenPtr DelayedCall(float seconds, Tween::Callback callback, bool ignoreTimeScale = false);

// Kills (or completes) the playing tweens of `target`, for example every
// transform tween of a unit; returns how many.
int KillTweensOf(const Object& target, bool complete = false);

}  // namespace engine

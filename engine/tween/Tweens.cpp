/*
 * Builds ready-made tweens and hands them to the current world's TweenSystem, which plays them
 * from then on. Transform and rotation tweens bind their target in the constructor and go through
 * Play; punches and shakes reach their object through captured functions, so Register sets the
 * target before adding them. Start values are read in Startup, once the delay is over, and Render
 * then derives every value from that fixed start, so rounding errors don't pile up. The position
 * given to Render may pass 1 with overshooting eases or incremental loops.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

enum class TransformProperty { LocalScale, Position, LocalPosition };

// The common transform tweens, without the cost of std::function.
class TransformTween final : public Tween {
public:
    // Binding the target here lets the factories use plain Play: the tween stops once the
    // transform is destroyed, before transform_ could dangle.
    TransformTween(Transform& transform, TransformProperty property, const Vector3& end,
                   float duration)
        : Tween(duration), transform_(&transform), property_(property), end_(end) {
        BindTarget(&transform);
    }

protected:
    void Startup() override { start_ = Read(); }
    // At exactly 1 the end is written as given, since start + (end - start) can miss it by a
    // rounding error. Other positions extrapolate freely: from 2 to 5, position 2 of an
    // incremental tween gives 8.
    void Render(float p) override { Write(p == 1 ? end_ : start_ + (end_ - start_) * p); }

private:
    Vector3 Read() const {
        switch (property_) {
            case TransformProperty::LocalScale:
                return transform_->LocalScale();
            case TransformProperty::Position:
                return transform_->Position();
            case TransformProperty::LocalPosition:
                return transform_->LocalPosition();
        }
        return {};
    }
    void Write(const Vector3& v) {
        switch (property_) {
            case TransformProperty::LocalScale:
                return transform_->SetLocalScale(v);
            case TransformProperty::Position:
                return transform_->SetPosition(v);
            case TransformProperty::LocalPosition:
                return transform_->SetLocalPosition(v);
        }
    }

    Transform* transform_;  // alive whenever Render runs: the tween's target is checked first
    TransformProperty property_;
    Vector3 start_{0};
    Vector3 end_;
};

// Turns by an angle about a fixed axis instead of blending two quaternions, so a turn may exceed
// 180 degrees and can run past its end.
class RotationTween final : public Tween {
public:
    enum class Mode { To, ByLocalAxis, ByWorldAxis };

    RotationTween(Transform& transform, bool local, Mode mode, const Quaternion& end,
                  const Vector3& axis, float degrees, float duration)
        : Tween(duration),
          transform_(&transform),
          local_(local),
          mode_(mode),
          end_(end),
          axis_(glm::length(axis) > 0 ? glm::normalize(axis) : math::FORWARD),
          degrees_(degrees) {
        BindTarget(&transform);
    }

protected:
    void Startup() override {
        start_ = local_ ? transform_->LocalRotation() : transform_->Rotation();
        if (mode_ == Mode::To) {
            // The short way: as an angle about one axis, which also extrapolates for
            // overshooting eases and incremental loops.
            Quaternion delta = glm::normalize(end_ * glm::inverse(start_));
            // q and -q are the same rotation, but a negative w stands for an angle above 180
            // degrees. A turn of 270 has w = cos(135) = -0.71; negated, it becomes 90 degrees
            // about the opposite axis.
            if (delta.w < 0)
                delta = -delta;
            degrees_ = glm::degrees(glm::angle(delta));
            Vector3 axis = glm::axis(delta);
            // With start and end equal the angle is 0 and any axis will do; the fallback only
            // keeps NaN out of Render.
            axis_ = glm::length(axis) > 1e-6f ? glm::normalize(axis) : math::FORWARD;
        }
    }
    // The side of the multiplication picks the frame: on the right of start_ the axis belongs to
    // the object, on the left to the space the rotation is read in. With 90 degrees per loop,
    // position 2.5 gives 225.
    void Render(float p) override {
        Quaternion q;
        if (mode_ == Mode::To && p == 1)
            q = end_;
        else if (mode_ == Mode::ByLocalAxis)
            q = start_ * math::AngleAxis(degrees_ * p, axis_);
        else
            q = math::AngleAxis(degrees_ * p, axis_) * start_;
        q = glm::normalize(q);
        if (local_)
            transform_->SetLocalRotation(q);
        else
            transform_->SetRotation(q);
    }

private:
    Transform* transform_;
    bool local_;
    Mode mode_;
    // Used by Mode::To alone; the other modes get the identity here.
    Quaternion end_;
    Quaternion start_ = math::Identity();
    Vector3 axis_;
    // The turn of one whole loop. Mode::To overwrites it, together with axis_, in Startup.
    float degrees_;
};

// Changes no value; it only lets time pass so that its callbacks fire.
class CallbackTween final : public Tween {
public:
    explicit CallbackTween(float duration) : Tween(duration) {}

protected:
    void Render(float) override {}
};

// For tweens whose constructor binds no target. It is set before Add, so the system never holds
// the tween without it.
template <class T>
TweenPtr Register(std::shared_ptr<T> tween, const Object* target) {
    tween->SetTarget(target);
    TweenSystem::Current().Add(tween);
    return tween;
}

}  // namespace

namespace tween_detail {

// Each direction starts from the opposite of the last and turns by up to `randomness` degrees
// either way; 0 gives a straight back-and-forth line. ShakeTween::Startup scales the results by
// strength and fade.
std::vector<Vector3> ShakeDirections(size_t count, float randomness, bool planar) {
    std::vector<Vector3> out;
    out.reserve(count);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    if (planar) {
        float angle = Random::Range(0.0f, 360.0f);
        for (size_t k = 0; k < count; ++k) {
            if (k > 0)
                angle = angle - 180 + Random::Range(-randomness, randomness);
            float r = angle * math::DEG2RAD;
            out.emplace_back(std::cos(r), std::sin(r), 0);
        }
        return out;
    }
    Vector3 direction = Random::RotationUniform() * math::FORWARD;
    for (size_t k = 0; k < count; ++k) {
        if (k > 0) {
            Vector3 back = -direction;
            // The turning axis has to be perpendicular to `back`, or the jolt would turn by less
            // than the angle drawn. The cross product vanishes when the random vector lies along
            // `back`, hence UP, and then RIGHT in case `back` lies along UP too.
            Vector3 side = glm::cross(back, Random::RotationUniform() * math::FORWARD);
            if (glm::length(side) < 1e-4f)
                side = glm::cross(back, math::UP);
            if (glm::length(side) < 1e-4f)
                side = math::RIGHT;
            direction =
                math::AngleAxis(Random::Range(-randomness, randomness), glm::normalize(side)) *
                back;
        }
        out.push_back(glm::normalize(direction));
    }
    return out;
}

}  // namespace tween_detail

// Concrete function types let callers pass lambdas, from which the template TweenValue can't
// deduce its type. The result keeps the ValueTween type so that From can be called; call it first
// in a chain, because the common setters return a plain TweenPtr.
std::shared_ptr<ValueTween<float>> TweenFloat(const Object* target, std::function<float()> getter,
                                              std::function<void(const float&)> setter, float end,
                                              float duration) {
    return TweenValue<float>(target, std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Vector2>> TweenVector2(const Object* target,
                                                  std::function<Vector2()> getter,
                                                  std::function<void(const Vector2&)> setter,
                                                  Vector2 end, float duration) {
    return TweenValue<Vector2>(target, std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Vector3>> TweenVector3(const Object* target,
                                                  std::function<Vector3()> getter,
                                                  std::function<void(const Vector3&)> setter,
                                                  Vector3 end, float duration) {
    return TweenValue<Vector3>(target, std::move(getter), std::move(setter), end, duration);
}

// The four channels, alpha included, move independently in a straight line. An overshooting ease
// hands the setter values beyond the two end colours.
std::shared_ptr<ValueTween<Vector4>> TweenColor(const Object* target,
                                                std::function<Vector4()> getter,
                                                std::function<void(const Vector4&)> setter,
                                                Vector4 end, float duration) {
    return TweenValue<Vector4>(target, std::move(getter), std::move(setter), end, duration);
}

TweenPtr TweenScale(Transform& transform, const Vector3& end, float duration) {
    return Play(
        std::make_shared<TransformTween>(transform, TransformProperty::LocalScale, end, duration));
}

// Uses the same end for all three axes; a start that isn't uniform still blends axis by axis.
TweenPtr TweenScale(Transform& transform, float end, float duration) {
    return TweenScale(transform, Vector3(end), duration);
}

TweenPtr TweenPosition(Transform& transform, const Vector3& end, float duration) {
    return Play(
        std::make_shared<TransformTween>(transform, TransformProperty::Position, end, duration));
}

TweenPtr TweenLocalPosition(Transform& transform, const Vector3& end, float duration) {
    return Play(std::make_shared<TransformTween>(transform, TransformProperty::LocalPosition, end,
                                                 duration));
}

// The zero axis and angle are placeholders until Startup computes them. Going the short way, an
// end of 270 about one axis from 0 turns 90 backwards, and 360 doesn't turn at all; use
// TweenRotateBy for full turns.
TweenPtr TweenRotation(Transform& transform, const Vector3& endEuler, float duration) {
    return Play(std::make_shared<RotationTween>(transform, false, RotationTween::Mode::To,
                                                math::Euler(endEuler), Vector3(0), 0, duration));
}

TweenPtr TweenLocalRotation(Transform& transform, const Vector3& endEuler, float duration) {
    return Play(std::make_shared<RotationTween>(transform, true, RotationTween::Mode::To,
                                                math::Euler(endEuler), Vector3(0), 0, duration));
}

// The axis needn't have unit length. An angle of 720 makes two full turns, reaching 360 at half
// the eased way.
TweenPtr TweenLocalRotateBy(Transform& transform, const Vector3& axis, float degrees,
                            float duration) {
    return Play(std::make_shared<RotationTween>(transform, true, RotationTween::Mode::ByLocalAxis,
                                                math::Identity(), axis, degrees, duration));
}

TweenPtr TweenRotateBy(Transform& transform, const Vector3& axis, float degrees, float duration) {
    return Play(std::make_shared<RotationTween>(transform, false, RotationTween::Mode::ByWorldAxis,
                                                math::Identity(), axis, degrees, duration));
}

// With vibrato 1, elasticity 1, a scale of 1 and a punch of 0.4, the scale is 1.3 at a quarter of
// the time, 0.9 at three quarters and 1 at the end. A punch started while another still swings
// takes the displaced scale as its rest value.
TweenPtr PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                    float elasticity) {
    // The functions hold a raw pointer, so they rely on the target passed to Register to end the
    // tween with the transform.
    Transform* t = &transform;
    return Register(
        std::make_shared<PunchTween<Vector3>>([t] { return t->LocalScale(); },
                                              [t](const Vector3& v) { t->SetLocalScale(v); }, punch,
                                              duration, vibrato, elasticity),
        &transform);
}

TweenPtr PunchLocalPosition(Transform& transform, const Vector3& punch, float duration, int vibrato,
                            float elasticity) {
    Transform* t = &transform;
    return Register(
        std::make_shared<PunchTween<Vector3>>([t] { return t->LocalPosition(); },
                                              [t](const Vector3& v) { t->SetLocalPosition(v); },
                                              punch, duration, vibrato, elasticity),
        &transform);
}

// With a null target nothing ties the tween to an object's life: whatever the functions capture
// must outlive it, and KillTweensOf can't find it.
TweenPtr PunchVector2(const Object* target, std::function<Vector2()> getter,
                      std::function<void(const Vector2&)> setter, const Vector2& punch,
                      float duration, int vibrato, float elasticity) {
    return Register(std::make_shared<PunchTween<Vector2>>(std::move(getter), std::move(setter),
                                                          punch, duration, vibrato, elasticity),
                    target);
}

// Half a second at vibrato 10 makes 5 segments through 4 offsets, faded to 1, 0.8, 0.6 and 0.4 of
// the strength before returning to 0. A strength with z = 0 keeps the directions in the XY plane.
TweenPtr ShakeLocalPosition(Transform& transform, float duration, const Vector3& strength,
                            int vibrato, float randomness, bool snapping, bool fadeOut) {
    Transform* t = &transform;
    return Register(
        std::make_shared<ShakeTween<Vector3>>(
            [t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); },
            duration, strength, vibrato, randomness, snapping, fadeOut),
        &transform);
}

// Offsets are added to the scale, not multiplied, and differ per axis even for a uniform strength.
// Snapping rounds the sum: around a scale of 1, a strength of 0.4 shows no movement.
TweenPtr ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
    Transform* t = &transform;
    return Register(
        std::make_shared<ShakeTween<Vector3>>(
            [t] { return t->LocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); },
            duration, strength, vibrato, randomness, snapping, fadeOut),
        &transform);
}

TweenPtr ShakeVector2(const Object* target, std::function<Vector2()> getter,
                      std::function<void(const Vector2&)> setter, float duration,
                      const Vector2& strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    return Register(
        std::make_shared<ShakeTween<Vector2>>(std::move(getter), std::move(setter), duration,
                                              strength, vibrato, randomness, snapping, fadeOut),
        target);
}

// The sequence is registered while still empty, so fill it right away, before its first update.
SequencePtr NewSequence() {
    return Play(std::make_shared<Sequence>());
}

// The wait is the tween's duration, not its delay. As the callback hangs on OnComplete, a plain
// Kill cancels it while Complete runs it at once. No target is set, so give the returned handle
// one if the callback depends on an object.
TweenPtr DelayedCall(float seconds, Tween::Callback callback, bool ignoreTimeScale) {
    auto t = std::make_shared<CallbackTween>(seconds);
    t->SetIgnoreTimeScale(ignoreTimeScale);
    t->OnComplete(std::move(callback));
    return Play(t);
}

// Reaches only the current world's tweens, and matches the target itself: for transform tweens
// pass the transform.
int KillTweensOf(const Object& target, bool complete) {
    return TweenSystem::Current().KillTweensOf(target, complete);
}

}  // namespace engine

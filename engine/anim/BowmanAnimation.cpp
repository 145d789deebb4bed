#include "engine/anim/BowmanAnimation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns in the parent's frame: +pitch tips a bone's top forward (+z), +swing
// turns forward towards +x, +roll swings a hanging bone out towards +x.
Quaternion Pitch(float degrees) {
    return math::AngleAxis(degrees, math::RIGHT);
}
Quaternion Swing(float degrees) {
    return math::AngleAxis(degrees, math::UP);
}
Quaternion Roll(float degrees) {
    return math::AngleAxis(degrees, math::FORWARD);
}

float SmoothStep(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// 0 → 1 quickly, then a slower settle back to 0 by the end of the clip.
float Jolt(float t) {
    constexpr float PEAK = 0.2f;
    if (t < PEAK)
        return SmoothStep(t / PEAK);
    float settle = 1 - (t - PEAK) / (1 - PEAK);
    return std::max(settle, 0.0f) * std::max(settle, 0.0f);
}

struct BowmanBones {
    BoneId hips, head, upperArmL, upperArmR, forearmL, forearmR, handL, handR, thighL, thighR,
        shinL, shinR, bow;
};

class BowmanPoser {
public:
    BowmanPoser(const BowmanBones& bones, const BowmanMotion& motion, ParameterId power)
        : b_(bones), m_(motion), power_(power) {}

    void Idle(const ClipInput& in, Pose& pose) const {
        float breath = std::sin(2 * 3.14159265f * in.normalizedTime);
        pose.Move(b_.hips, {0, m_.breathHeight * breath, 0});
        pose.Rotate(b_.head, Pitch(0.5f * m_.breathDegrees * breath));
        float spread = m_.armSpread + m_.breathDegrees * breath;
        pose.Rotate(b_.upperArmL, Roll(-spread));
        pose.Rotate(b_.upperArmR, Roll(spread));
        pose.Rotate(b_.forearmL, Pitch(-m_.elbowBend));
        pose.Rotate(b_.forearmR, Pitch(-m_.elbowBend));
    }

    void Aim(const ClipInput& in, Pose& pose) const { Draw(in.parameters.Float(power_), pose); }

    // The string goes at once, the body snaps forward, then all eases off.
    void Shoot(const ClipInput& in, Pose& pose) const {
        float t = in.normalizedTime;
        Draw(in.parameters.Float(power_) * (1 - SmoothStep(t / 0.25f)), pose);
        float snap = Jolt(t);
        pose.Rotate(b_.hips, Pitch(m_.shootLean * snap));
        pose.Move(b_.hips, {0, 0, m_.shootShift * snap});
        pose.Rotate(b_.upperArmL, Pitch(-m_.bowPush * snap));
    }

    void Flinch(const ClipInput& in, Pose& pose) const {
        float jolt = Jolt(in.normalizedTime);
        pose.Rotate(b_.hips, Pitch(-m_.flinchLean * jolt));
        pose.Move(b_.hips, {0, 0, -m_.flinchShift * jolt});
        pose.Rotate(b_.head, Pitch(-m_.flinchHead * jolt));
        pose.Rotate(b_.upperArmL, Roll(-m_.flinchArms * jolt));
        pose.Rotate(b_.upperArmR, Roll(m_.flinchArms * jolt));
    }

private:
    // Bow arm straight out forward, the string hand drawn back by power (0..1).
    void Draw(float power, Pose& pose) const {
        power = math::Clamp01(power);
        pose.Rotate(b_.upperArmL, Pitch(-90));
        // The bow stands upright in the raised hand, canted a little.
        pose.Rotate(b_.bow, Roll(-m_.bowCant) * Pitch(90));
        pose.Rotate(b_.upperArmR, Pitch(-90));
        pose.Rotate(b_.upperArmR, Swing(math::Lerp(m_.drawSwingStart, m_.drawSwingEnd, power)));
        pose.Rotate(b_.forearmR, Roll(-math::Lerp(m_.drawFoldStart, m_.drawFoldEnd, power)));
        pose.Rotate(b_.thighL, Pitch(-m_.stance));
        pose.Rotate(b_.thighR, Pitch(m_.stance));
        pose.Rotate(b_.shinL, Pitch(m_.stance));
    }

    BowmanBones b_;
    BowmanMotion m_;
    ParameterId power_;
};

using PoseMethod = void (BowmanPoser::*)(const ClipInput&, Pose&) const;

AnimationClip Clip(std::shared_ptr<const BowmanPoser> poser, PoseMethod method, std::string name,
                   float length, bool loop) {
    return {std::move(name), length, loop,
            [poser, method](const ClipInput& in, Pose& pose) { ((*poser).*method)(in, pose); }};
}

}  // namespace

std::shared_ptr<const AnimatorController> MakeBowmanController(const BowmanRig& rig,
                                                               const BowmanMotion& motion) {
    using namespace bowman;
    using C = AnimatorCondition;
    auto controller = std::make_shared<AnimatorController>("Bowman");
    AnimatorController& c = *controller;
    c.AddTrigger(SHOOT);
    c.AddTrigger(START_AIM);
    c.AddTrigger(TAKE_DAMAGE);
    ParameterId power = c.AddFloat(POWER);
    c.AddBool(MIRROR);
    c.SetMirrorParameter(MIRROR);

    BowmanBones bones{c.AddBone(rig.hips),      c.AddBone(rig.head),     c.AddBone(rig.upperArmL),
                      c.AddBone(rig.upperArmR), c.AddBone(rig.forearmL), c.AddBone(rig.forearmR),
                      c.AddBone(rig.handL),     c.AddBone(rig.handR),    c.AddBone(rig.thighL),
                      c.AddBone(rig.thighR),    c.AddBone(rig.shinL),    c.AddBone(rig.shinR),
                      c.AddBone(rig.bow)};
    auto poser = std::make_shared<const BowmanPoser>(bones, motion, power);

    AnimatorLayer& base = c.BaseLayer();
    base.AddState(IDLE_STATE, Clip(poser, &BowmanPoser::Idle, "Idle", motion.breathPeriod, true));
    base.AddState(AIM_STATE, Clip(poser, &BowmanPoser::Aim, "Aim", 1, true));
    base.AddState(SHOOT_STATE,
                  Clip(poser, &BowmanPoser::Shoot, "Shoot", motion.shootDuration, false));
    base.AddTransition(IDLE_STATE, AIM_STATE,
                       {.conditions = {C::Trigger(START_AIM)}, .duration = motion.aimFade});
    base.AddAnyStateTransition(SHOOT_STATE,
                               {.conditions = {C::Trigger(SHOOT)}, .duration = motion.shootFade});
    base.AddTransition(SHOOT_STATE, IDLE_STATE, {.exitTime = 1, .duration = motion.idleFade});

    AnimatorLayer& flinch = c.AddLayer(FLINCH_LAYER);
    flinch.AddState(CALM_STATE);
    flinch.AddState(FLINCH_STATE,
                    Clip(poser, &BowmanPoser::Flinch, "Flinch", motion.flinchDuration, false));
    flinch.AddAnyStateTransition(FLINCH_STATE, {.conditions = {C::Trigger(TAKE_DAMAGE)},
                                                .duration = motion.flinchFade,
                                                .canTransitionToSelf = true});
    flinch.AddTransition(FLINCH_STATE, CALM_STATE, {.exitTime = 1, .duration = motion.flinchFade});
    return controller;
}

}  // namespace engine

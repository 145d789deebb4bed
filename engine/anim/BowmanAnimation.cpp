/*
 * Computes a bowman's poses from formulas and wires them into an AnimatorController.
 * MakeBowmanController declares parameters and bones first, because the BowmanPoser keeps their
 * ids, and then adds states whose clips each call one of its pose methods. The base layer idles,
 * aims and shoots; a second layer lays a flinch over it. The clips share one const poser that
 * holds no playback state: time and parameters come in through ClipInput, and the result goes out
 * through the Pose.
 */
#include "engine/anim/BowmanAnimation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns in the character's frame: +pitch tips a bone's top forward (+z), +swing
// turns forward towards the right (+x), +roll swings a hanging bone out towards +x.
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
    // Callers may run past 1: Shoot passes t / 0.15, which the clamp then holds at the end value.
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// 0 → 1 quickly, then a slower settle back to 0 by the end of the clip.
float Jolt(float t) {
    constexpr float PEAK = 0.2f;
    if (t < PEAK)
        return SmoothStep(t / PEAK);
    // Falls from 1 at the peak to 0 at t = 1; at t = 0.6 it is 0.5, which squared gives 0.25.
    float settle = 1 - (t - PEAK) / (1 - PEAK);
    // Without the max, the square of a negative settle would rise again after t = 1.
    return std::max(settle, 0.0f) * std::max(settle, 0.0f);
}

BowmanArm Lerp(const BowmanArm& a, const BowmanArm& b, float t) {
    return {math::Lerp(a.upperYaw, b.upperYaw, t), math::Lerp(a.upperPitch, b.upperPitch, t),
            math::Lerp(a.foreYaw, b.foreYaw, t), math::Lerp(a.forePitch, b.forePitch, t)};
}

// A unit vector, as the dot products in Point need. Yaw 0 and pitch 0 point ahead (+z), yaw 90
// points right (+x), pitch -90 straight down.
Vector3 Direction(float yaw, float pitch) {
    float y = glm::radians(yaw), p = glm::radians(pitch);
    return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

// An arm's turns from hanging straight down, its elbow folding forward.
struct ArmTurns {
    Quaternion upper;
    Quaternion fore;
    // The forearm's turn is relative to the upper arm, so the product is the turn of the whole
    // chain down to the hand.
    Quaternion Whole() const { return upper * fore; }
};

// Turns the two directions of an arm into joint turns. An upper arm straight down with the forearm
// straight ahead needs no upper turn and a fold of 90, so the forearm gets Pitch(-90).
ArmTurns Point(const BowmanArm& arm) {
    Vector3 upper = Direction(arm.upperYaw, arm.upperPitch);
    Vector3 fore = Direction(arm.foreYaw, arm.forePitch);
    // The elbow folds towards the forearm; a straight arm folds towards its top.
    Vector3 front = fore - upper * glm::dot(upper, fore);
    // With both parts in line nothing is left to normalise, and dividing by that length would give
    // no usable direction.
    if (glm::length(front) < 1e-4f)
        front = math::UP - upper * glm::dot(upper, math::UP);
    // Up fails as well when the arm itself is vertical; forward is then at right angles to it.
    if (glm::length(front) < 1e-4f)
        front = math::FORWARD;
    // Perpendicular to upper and of unit length, so the three columns below form a pure rotation.
    front = glm::normalize(front);
    // At rest the arm runs down -y and folds towards +z about +x.
    glm::mat3 frame(glm::cross(-upper, front), -upper, front);
    // Rounding can push the dot product slightly past 1, where acos gives NaN.
    float fold = glm::degrees(std::acos(std::clamp(glm::dot(upper, fore), -1.0f, 1.0f)));
    return {glm::normalize(glm::quat_cast(frame)), Pitch(-fold)};
}

// An id is -1 where the rig names no bone.
struct BowmanBones {
    BoneId hips, waist, spine, head, upperArmL, upperArmR, forearmL, forearmR, handL, handR, thighL,
        thighR, shinL, shinR, bow;
};

class BowmanPoser {
public:
    BowmanPoser(const BowmanBones& bones, const BowmanMotion& motion, ParameterId power,
                ParameterId mirror)
        : b_(bones), m_(motion), power_(power), mirror_(mirror) {}

    void Idle(const ClipInput& in, Pose& pose) const {
        Stand(in, pose);
        // One full sine wave per pass: it is 0 at both ends, so the loop joins without a jump.
        float breath = std::sin(2 * 3.14159265f * in.normalizedTime);
        pose.Move(b_.hips, {0, m_.breathHeight * breath, 0});
        pose.Rotate(b_.head, Pitch(0.5f * m_.breathDegrees * breath));
        BowmanArm bowArm = m_.idleBowArm, stringArm = m_.idleStringArm;
        bowArm.upperPitch += m_.breathDegrees * breath;
        stringArm.upperPitch += m_.breathDegrees * breath;
        // The turns are kept so that the bow can undo them: the arm's turn times its inverse
        // leaves just the tilt, and the bow keeps its slant while the arm breathes.
        ArmTurns bow = Arm(b_.upperArmL, b_.forearmL, bowArm, pose);
        Arm(b_.upperArmR, b_.forearmR, stringArm, pose);
        // The bow slants forward in the lowered hand, clear of the ground.
        pose.Rotate(b_.bow, glm::inverse(bow.Whole()) * Pitch(m_.idleBowTilt));
    }

    void Aim(const ClipInput& in, Pose& pose) const {
        Stand(in, pose);
        Aimed(Drawn(in.parameters.Float(power_)), 0, pose);
    }

    // The string goes at once: the string hand flies back, the bow arm dips.
    void Shoot(const ClipInput& in, Pose& pose) const {
        Stand(in, pose);
        float t = in.normalizedTime;
        // The string hand finishes its move after 15% of the clip and is half way at 7.5%, just
        // before the jolt peaks at 20%.
        float release = SmoothStep(t / 0.15f);
        float snap = Jolt(t);
        // At t = 0 release and snap are both 0, so the shot starts in exactly the pose Aim gives
        // for the same power.
        Aimed(Lerp(Drawn(in.parameters.Float(power_)), m_.followThrough, release), m_.bowDip * snap,
              pose);
        pose.Rotate(b_.hips, Pitch(m_.shootLean * snap));
    }

    void Flinch(const ClipInput& in, Pose& pose) const {
        // Stand is left out because this layer is added on top of the base pose, which already
        // holds those turns. The jolt is 0 at both ends, so the flinch grows out of no offset and
        // returns to it.
        float jolt = Jolt(in.normalizedTime);
        pose.Rotate(b_.hips, Pitch(-m_.flinchLean * jolt));
        pose.Move(b_.hips, {0, 0, -m_.flinchShift * jolt});
        pose.Rotate(b_.head, Pitch(-m_.flinchHead * jolt));
        // Opposite signs, so that both arms swing outwards.
        pose.Rotate(b_.upperArmL, Roll(-m_.flinchArms * jolt));
        pose.Rotate(b_.upperArmR, Roll(m_.flinchArms * jolt));
    }

private:
    // What every base state shares: mirrored, the waist turns half round and
    // the spine back, so that the unit's bend between them goes the other way.
    void Stand(const ClipInput& in, Pose& pose) const {
        // The two turns cancel above the spine only as a pair, so a rig without one of the bones
        // gets neither.
        if (b_.waist < 0 || b_.spine < 0 || !in.parameters.Bool(mirror_))
            return;
        pose.Rotate(b_.waist, Swing(180));
        pose.Rotate(b_.spine, Swing(-180));
    }

    // Power 0 gives drawStart and 1 gives drawEnd; values beyond are held at the nearer end.
    BowmanArm Drawn(float power) const {
        return Lerp(m_.drawStart, m_.drawEnd, math::Clamp01(power));
    }

    // The bow arm ahead, the string arm as given.
    void Aimed(const BowmanArm& stringArm, float bowDip, Pose& pose) const {
        BowmanArm bowArm = m_.bowArm;
        // The forearm's angles are a direction of their own, not relative to the upper arm, so
        // both must drop for the arm to dip as one.
        bowArm.upperPitch -= bowDip;
        bowArm.forePitch -= bowDip;
        ArmTurns bow = Arm(b_.upperArmL, b_.forearmL, bowArm, pose);
        Arm(b_.upperArmR, b_.forearmR, stringArm, pose);
        // The bow stands upright in the raised hand, canted a little.
        pose.Rotate(b_.bow, glm::inverse(bow.Whole()) * Roll(-m_.bowCant));
        pose.Rotate(b_.thighL, Pitch(-m_.stance));
        pose.Rotate(b_.thighR, Pitch(m_.stance));
        // Undoes the left thigh's turn, so that the shin of the forward leg keeps its upright
        // angle.
        pose.Rotate(b_.shinL, Pitch(m_.stance));
    }

    ArmTurns Arm(BoneId upper, BoneId fore, const BowmanArm& arm, Pose& pose) const {
        ArmTurns turns = Point(arm);
        pose.Rotate(upper, turns.upper);
        pose.Rotate(fore, turns.fore);
        return turns;
    }

    BowmanBones b_;
    BowmanMotion m_;
    ParameterId power_;
    ParameterId mirror_;
};

using PoseMethod = void (BowmanPoser::*)(const ClipInput&, Pose&) const;

// The lambda holds its own shared_ptr, so the poser lives as long as any clip that uses it.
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
    ParameterId mirror = c.AddBool(MIRROR);
    // Has to come after AddBool, or SetMirrorParameter throws.
    c.SetMirrorParameter(MIRROR);

    auto bone = [&c](const std::string& name) { return name.empty() ? -1 : c.AddBone(name); };
    BowmanBones bones{bone(rig.hips),     bone(rig.waist),     bone(rig.spine),
                      bone(rig.head),     bone(rig.upperArmL), bone(rig.upperArmR),
                      bone(rig.forearmL), bone(rig.forearmR),  bone(rig.handL),
                      bone(rig.handR),    bone(rig.thighL),    bone(rig.thighR),
                      bone(rig.shinL),    bone(rig.shinR),     bone(rig.bow)};
    auto poser = std::make_shared<const BowmanPoser>(bones, motion, power, mirror);

    AnimatorLayer& base = c.BaseLayer();
    // Added first, which makes it the state the layer starts in.
    base.AddState(IDLE_STATE, Clip(poser, &BowmanPoser::Idle, "Idle", motion.breathPeriod, true));
    // The pose does not read the time, so the length of 1 has no effect on it.
    base.AddState(AIM_STATE, Clip(poser, &BowmanPoser::Aim, "Aim", 1, true));
    base.AddState(SHOOT_STATE,
                  Clip(poser, &BowmanPoser::Shoot, "Shoot", motion.shootDuration, false));
    base.AddTransition(IDLE_STATE, AIM_STATE,
                       {.conditions = {C::Trigger(START_AIM)}, .duration = motion.aimFade});
    // From any state, so a shot can also start straight from idle. A trigger during a shot does
    // not restart it, since canTransitionToSelf stays false.
    base.AddAnyStateTransition(SHOOT_STATE,
                               {.conditions = {C::Trigger(SHOOT)}, .duration = motion.shootFade});
    // No condition: the end of the first pass alone leads back to idle.
    base.AddTransition(SHOOT_STATE, IDLE_STATE, {.exitTime = 1, .duration = motion.idleFade});

    AnimatorLayer& flinch = c.AddLayer(FLINCH_LAYER);
    // Has no clip, so the layer adds nothing until damage is taken.
    flinch.AddState(CALM_STATE);
    flinch.AddState(FLINCH_STATE,
                    Clip(poser, &BowmanPoser::Flinch, "Flinch", motion.flinchDuration, false));
    // May lead to itself, so a second hit during a flinch starts it again.
    flinch.AddAnyStateTransition(FLINCH_STATE, {.conditions = {C::Trigger(TAKE_DAMAGE)},
                                                .duration = motion.flinchFade,
                                                .canTransitionToSelf = true});
    flinch.AddTransition(FLINCH_STATE, CALM_STATE, {.exitTime = 1, .duration = motion.flinchFade});
    return controller;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace engine {

// The bones of the segmented bowman. A unit model that names its bones
// otherwise passes its own names; left and right keep the ".L"/".R" rule.
// The unit bends its upper body to the aim after the animation, forcing the
// turn of a joint between `waist` and `spine`: mirrored, the clips turn the
// waist half round and the spine back, so that the mirrored side's bend of
// +angle lifts as the other side's -angle does. An empty name leaves a bone out.
struct BowmanRig {
    std::string hips = "Hips";
    std::string waist = "Waist";
    std::string spine = "Spine";
    std::string head = "Head";
    std::string upperArmL = "UpperArm.L";
    std::string upperArmR = "UpperArm.R";
    std::string forearmL = "Forearm.L";
    std::string forearmR = "Forearm.R";
    std::string handL = "Hand.L";
    std::string handR = "Hand.R";
    std::string thighL = "Thigh.L";
    std::string thighR = "Thigh.R";
    std::string shinL = "Shin.L";
    std::string shinR = "Shin.R";
    std::string bow = "Bow";
};

// Where an arm points, in degrees in the character's frame: the upper arm's and the
// forearm's directions, each by its yaw (from straight ahead towards the right)
// and its pitch (above the horizontal).
struct BowmanArm {
    float upperYaw = 0;
    float upperPitch = -90;
    float foreYaw = 0;
    float forePitch = -90;
};

// How the bowman moves, in degrees, metres and seconds. The clips expect the
// character to face +z with +x on its right (the Animator takes their turns
// into each bone's own frame), the arms hanging and the legs straight at rest,
// the bow upright in the left hand (the "Mirror" parameter swaps sides).
struct BowmanMotion {
    float breathPeriod = 3.5f;
    float breathDegrees = 2;
    float breathHeight = 0.01f;
    // At ease: the bow hand at the hip, the bow slanting forward across the body.
    BowmanArm idleBowArm{-174, -68, -1, -16};
    BowmanArm idleStringArm{165, -71, 10, -63};
    float idleBowTilt = 40;
    // Aiming, the bow arm points ahead and in to the middle, and the string
    // hand goes from the string (Power 0) back under the chin (Power 1).
    BowmanArm bowArm{25, 1, 26, 6};
    BowmanArm drawStart{3, -7, -79, 15};
    BowmanArm drawEnd{25, 12, -116, 2};
    float bowCant = 10;
    float stance = 8;  // legs apart while aiming
    // The release: the string hand flies back past the shoulder, the bow arm dips.
    float shootDuration = 0.4f;
    BowmanArm followThrough{80, 5, -120, 20};
    float bowDip = 8;
    float shootLean = 4;
    float flinchDuration = 0.35f;
    float flinchLean = 14;  // the body jolts backwards
    float flinchShift = 0.05f;
    float flinchHead = 18;
    float flinchArms = 15;
    float aimFade = 0.15f;
    float shootFade = 0.05f;
    float idleFade = 0.25f;
    float flinchFade = 0.05f;
};

// The names the unit's animator is driven by.
namespace bowman {
inline constexpr const char* SHOOT = "Shoot";             // trigger: loose, then back to idle
inline constexpr const char* START_AIM = "StartAim";      // trigger: idle to aim
inline constexpr const char* POWER = "Power";             // float 0..1: how far the bow is drawn
inline constexpr const char* TAKE_DAMAGE = "TakeDamage";  // trigger: flinch over any state
inline constexpr const char* MIRROR = "Mirror";           // bool: the enemy side's mirror image

inline constexpr const char* IDLE_STATE = "Idle";
inline constexpr const char* AIM_STATE = "Aim";
inline constexpr const char* SHOOT_STATE = "Shoot";
// The overlay layer and its states.
inline constexpr const char* FLINCH_LAYER = "Flinch";
inline constexpr const char* CALM_STATE = "Calm";
inline constexpr const char* FLINCH_STATE = "Flinch";
}  // namespace bowman

// The unit's controller: Idle (breathing, the bow held low), Aim (entered on
// "StartAim"; the bow arm up, the string hand drawn back as "Power" goes from 0
// to 1), Shoot (on "Shoot" from any state; the release, then back to Idle), and a Flinch
// overlay layer that jolts the body back on "TakeDamage" whatever the base
// layer plays. "Mirror" mirrors the pose for the enemy side.
std::shared_ptr<const AnimatorController> MakeBowmanController(const BowmanRig& rig = {},
                                                               const BowmanMotion& motion = {});

}  // namespace engine

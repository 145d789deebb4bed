#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace engine {

// The bones of the segmented bowman. A unit model that names its bones
// otherwise passes its own names; left and right keep the ".L"/".R" rule.
// The spine is not among them: the unit bends it to the aim after the animation.
struct BowmanRig {
    std::string hips = "Hips";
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

// How the bowman moves, in degrees, metres and seconds. The clips expect the
// character to face +z with +x on its right, limbs hanging straight down at
// rest, and the bow in the left hand (the "Mirror" parameter swaps sides).
struct BowmanMotion {
    float breathPeriod = 3.5f;
    float breathDegrees = 2;
    float breathHeight = 0.01f;
    float armSpread = 8;  // arms away from the body when idle
    float elbowBend = 10;
    // The string arm swings from pointing at the bow (Power 0) out to the side
    // (Power 1) while its forearm folds back along the arrow to the shoulder.
    float drawSwingStart = 0;
    float drawSwingEnd = 70;
    float drawFoldStart = 20;
    float drawFoldEnd = 150;
    float bowCant = 10;
    float stance = 8;  // legs apart while aiming
    float shootDuration = 0.4f;
    float shootLean = 10;  // the body snaps forward as the string goes
    float shootShift = 0.03f;
    float bowPush = 12;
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

// The unit's controller: Idle (breathing), Aim (entered on "StartAim"; the
// bow arm up, the string hand drawn back as "Power" goes from 0 to 1), Shoot
// (on "Shoot" from any state; the release, then back to Idle), and a Flinch
// overlay layer that jolts the body back on "TakeDamage" whatever the base
// layer plays. "Mirror" mirrors the pose for the enemy side.
std::shared_ptr<const AnimatorController> MakeBowmanController(const BowmanRig& rig = {},
                                                               const BowmanMotion& motion = {});

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {
class World;
}

namespace Bowsiege {

// How a bowman looks: sizes in metres, colours in gamma space like every
// authored colour. The defaults are the game's look; content/units.json fills
// this through the content loader.
struct BowmanLook {
    float height = 1.8f;         // feet to the top of the hair
    float headSize = 0.52f;      // the head's diameter: big, for a toy-like read at phone size
    float legLength = 0.74f;     // ground to the hip joints
    float shoulderWidth = 0.5f;  // across the chest at the shoulders
    float hipWidth = 0.44f;      // across the waist
    float bodyDepth = 0.34f;     // chest, front to back
    float armLength = 0.66f;     // shoulder to fist
    float armThickness = 0.13f;
    float legThickness = 0.16f;
    float bowLength = 1.3f;       // tip to tip
    float bowBend = 0.22f;        // how far the tips sit behind the grip
    float bowThickness = 0.075f;  // about a pixel at battle distance on a phone

    engine::Color tunicColor = engine::colors::Hex("#3D7FE0");  // the side's colour
    engine::Color skinColor = engine::colors::Hex("#F2C196");
    engine::Color hairColor = engine::colors::Hex("#6B3F1F");
    engine::Color trousersColor = engine::colors::Hex("#5B4A3A");
    engine::Color bootsColor = engine::colors::Hex("#4A2F1B");
    engine::Color beltColor = engine::colors::Hex("#4A2F1B");
    engine::Color bowWoodColor = engine::colors::Hex("#B5813F");
    engine::Color bowStringColor = engine::colors::Hex("#F4EEDC");
    engine::Color quiverColor = engine::colors::Hex("#8A5A2B");
    engine::Color fletchingColor = engine::colors::Hex("#FFFFFF");
    engine::Color eyeColor = engine::colors::Hex("#2B1A10");
    // The body material's "_MainColor" (multiplies the face colours) and
    // "_ShadowColor": the daylight's shadow tint, so that the bowman shades
    // like the scene until a death fade takes the two colours elsewhere.
    engine::Color mainColor = engine::colors::WHITE;
    engine::Color shadowColor = engine::colors::Hex("#B0BBDD");
};

// A ball joint's limits in degrees: twist about the bone's length (its local
// y), swing1 about its local z and swing2 about its local x, the axis a limb
// folds about (elbows and knees fold by swing2; the spine bends forward by swing1).
struct BowmanJointLimits {
    float twist = 10;
    float swing1 = 20;
    float swing2 = 20;
};

// The range of an elbow's or a knee's bend in degrees, 0 being straight.
struct BowmanFoldLimits {
    float straightest = 0;
    float mostBent = 140;
};

// The bowman's physics: layers from the game's layer table, masses in kilograms.
struct BowmanPhysics {
    int unitLayer = 6;      // the unit's own hit capsule: the damageable units layer
    int ragdollLayer = 10;  // every bone and its collider
    float capsuleRadius = 0.36f;
    float bodyMass = 20;  // the unit's own body, while it is not kinematic

    float hipsMass = 3;
    float spineMass = 4;
    float headMass = 2;
    float upperArmMass = 1.2f;
    float forearmMass = 1;
    float thighMass = 2;
    float shinMass = 1.5f;
    // Bone colliders are this share of the drawn shapes, so that parts that are
    // not joined never touch in the standing pose.
    float colliderScale = 0.85f;
    float boneDrag = 0.1f;
    float boneAngularDrag = 2;

    BowmanJointLimits waist{10, 25, 15};
    BowmanJointLimits neck{25, 30, 30};
    BowmanJointLimits shoulder{30, 70, 70};
    BowmanJointLimits hip{10, 25, 60};
    BowmanFoldLimits elbow{0, 145};
    BowmanFoldLimits knee{0, 135};
};

// The parts of one bowman that its components are wired to. Every Ref points
// into the bowman's own tree, also in a copy made by Instantiate.
struct BowmanParts {
    engine::Ref<engine::SceneObject> root;  // the unit's own object, at the feet
    engine::Ref<engine::Transform> hips;    // root of the skeleton
    engine::Ref<engine::Transform> spine;   // bent to the aim angle
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> leftHand;
    engine::Ref<engine::Transform> rightHand;
    engine::Ref<engine::Transform> bow;       // under the left hand
    engine::Ref<engine::Transform> bowPoint;  // the bow's first child: the arrow rest
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::Rigidbody> body;                     // kinematic as built
    std::vector<engine::Ref<engine::Rigidbody>> boneBodies;  // kinematic as built
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    engine::MaterialPtr material;  // shared by every renderer of the body and the bow
};

// Keeps a bowman's parts on its root, so that a copy knows its own.
class BowmanRig final : public engine::Cloneable<BowmanRig, engine::Component> {
public:
    BowmanParts parts;
};

// Bone names, skeleton root first.
inline constexpr const char* BOWMAN_BONES[] = {
    "Hips",      "Spine",  "Head",    "UpperArm.L", "Forearm.L", "Hand.L", "UpperArm.R",
    "Forearm.R", "Hand.R", "Thigh.L", "Shin.L",     "Thigh.R",   "Shin.R", "Bow"};

// Builds one bowman as a template (outside every scene) facing +x, feet at the
// origin, standing at rest: arms hanging, the bow upright in the left hand, the
// pose mirror-symmetric across the middle so that the animation can mirror it. A kinematic capsule
// body on the root on `unitLayer`, and below it a skeleton of kinematic bone bodies on
// `ragdollLayer`, joined by character joints, with hinges at the elbows and knees (ball joints
// there spin up). Give both layers no collision in the game's layer matrix: the capsule overlaps
// the bones. The spine's frame is turned half round about y, so that a bend of -angle about its
// local z lifts the bow for a bowman facing +x.
BowmanParts BuildBowman(engine::World& world, const BowmanLook& look = {},
                        const BowmanPhysics& physics = {}, std::string name = "Bowman");

}  // namespace Bowsiege

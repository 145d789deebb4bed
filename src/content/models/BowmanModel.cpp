#include "content/models/BowmanModel.h"

#include <algorithm>
#include <cmath>

#include "content/models/LowPolyMesh.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"

namespace Bowsiege {

using namespace engine;

namespace {

// The rest pose the animation starts from, in the model's frame (feet at the
// origin, facing +x, the bowman's left towards +z): a mirror-symmetric stance,
// the arms hanging a little out from the body with the elbows a little bent
// forward (so that they fold the right way), the feet under the hips.
constexpr float ARM_SPREAD = 4;  // degrees out from straight down
constexpr float ELBOW_BEND = 8;  // degrees, the forearm forward
constexpr float UPPER_ARM_SHARE = 0.47f;
constexpr float NECK_SHARE = 0.1f;   // of the head's size
constexpr float WAIST_SHARE = 0.2f;  // of the way from the hips to the shoulders
constexpr float ANKLE_HEIGHT = 0.1f;
constexpr float SOLE_LENGTH = 0.26f;

// One bone's place while it is built: its pose in the model's frame.
struct BonePose {
    Vector3 position{0};
    Quaternion rotation = math::Identity();
};

// A frame whose y runs along `along` and whose x is as close to `x` as it can be.
Quaternion AlongY(const Vector3& along, const Vector3& x) {
    Vector3 y = glm::normalize(along);
    Vector3 side = x - y * glm::dot(x, y);
    if (glm::length(side) < 1e-4f)
        side = glm::cross(y, std::abs(y.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0));
    side = glm::normalize(side);
    return glm::normalize(glm::quat_cast(glm::mat3(side, y, glm::cross(side, y))));
}

// Where an elbow or a knee goes for a limb of two lengths from `root` to
// `end`, bending towards `pole`. `end` is pulled in when out of reach.
Vector3 Bend(const Vector3& root, Vector3& end, float a, float b, const Vector3& pole) {
    Vector3 toEnd = end - root;
    float d = std::clamp(glm::length(toEnd), std::abs(a - b) + 1e-3f, (a + b) * 0.999f);
    Vector3 u = glm::normalize(toEnd);
    end = root + u * d;
    float along = (a * a - b * b + d * d) / (2 * d);
    float out = std::sqrt(std::max(a * a - along * along, 0.0f));
    Vector3 p = pole - u * glm::dot(pole, u);
    p = glm::length(p) > 1e-4f ? glm::normalize(p) : Vector3(0, 1, 0);
    return root + u * along + p * out;
}

class BowmanBuilder {
public:
    BowmanBuilder(World& world, const BowmanLook& look, const BowmanPhysics& physics,
                  std::string name)
        : world_(world), look_(look), physics_(physics) {
        material_ = std::make_shared<Material>(name + " Body", ShaderKind::Lit);
        material_->SetColor("_MainColor", look.mainColor);
        material_->SetColor("_ShadowColor", look.shadowColor);
        root_ = &world.CreateTemplate(std::move(name));
        root_->SetLayer(physics.unitLayer);
        parts_.root = root_;
        parts_.material = material_;
    }

    BowmanParts Build() {
        Layout();
        BuildRoot();
        BuildSkeleton();
        root_->AddComponent<BowmanRig>().parts = parts_;
        return parts_;
    }

private:
    void Layout() {
        const BowmanLook& k = look_;
        headRadius_ = k.headSize * 0.5f;
        shoulderTop_ = k.height - k.headSize * (1 + NECK_SHARE);
        waist_ = k.legLength + (shoulderTop_ - k.legLength) * WAIST_SHARE;
        float shoulderY = shoulderTop_ - k.armThickness * 0.5f;
        float shoulderZ = (k.shoulderWidth + k.armThickness) * 0.5f;
        shoulderL_ = {0, shoulderY, shoulderZ};
        shoulderR_ = {0, shoulderY, -shoulderZ};
        upperArm_ = k.armLength * UPPER_ARM_SHARE;
        forearm_ = k.armLength - upperArm_;

        Hang(shoulderL_, 1, elbowL_, handL_);
        Hang(shoulderR_, -1, elbowR_, handR_);

        float hipZ = (k.hipWidth - k.legThickness) * 0.5f;
        hipL_ = {0, k.legLength, hipZ};
        hipR_ = {0, k.legLength, -hipZ};
        ankleL_ = {0, ANKLE_HEIGHT, hipZ + 0.01f};
        ankleR_ = {0, ANKLE_HEIGHT, -hipZ - 0.01f};
        // A shade longer than half the way down, so that the knees bend a little forward.
        float thigh = (k.legLength - ANKLE_HEIGHT) * 0.5f + 0.005f;
        kneeL_ = Bend(hipL_, ankleL_, thigh, thigh, {1, 0, 0});
        kneeR_ = Bend(hipR_, ankleR_, thigh, thigh, {1, 0, 0});
    }

    // An arm hanging from `shoulder`, out towards `side` (+1 the left, +z).
    void Hang(const Vector3& shoulder, float side, Vector3& elbow, Vector3& hand) const {
        Vector3 upper = math::AngleAxis(-side * ARM_SPREAD, math::RIGHT) * Vector3(0, -1, 0);
        Vector3 fore = math::AngleAxis(ELBOW_BEND, math::FORWARD) * upper;
        elbow = shoulder + upper * upperArm_;
        hand = elbow + fore * forearm_;
    }

    void BuildRoot() {
        auto& capsule = root_->AddComponent<CapsuleCollider>();
        capsule.SetRadius(physics_.capsuleRadius);
        capsule.SetHeight(look_.height);
        capsule.SetCenter({0, look_.height * 0.5f, 0});
        auto& body = root_->AddComponent<Rigidbody>();
        body.SetMass(physics_.bodyMass);
        body.SetIsKinematic(true);
        // A standing capsule is balanced on a point: free to turn, it tips over and
        // walks its bowman off the castle.
        body.SetFreezeRotation(true);
        parts_.capsule = &capsule;
        parts_.body = &body;
    }

    void BuildSkeleton() {
        const BowmanLook& k = look_;
        const BowmanPhysics& p = physics_;
        // The hips float free; every other bone hangs from its parent by a joint.
        Transform& hips = Bone("Hips", root_->GetTransform(), {{0, k.legLength + 0.04f, 0}});
        HipsShape(hips);
        Body(hips, p.hipsMass);
        HipsCollider(hips);

        // Half round about y: the player's bend of -angle about local z leans back.
        Transform& spine = Bone("Spine", hips, {{0, waist_, 0}, math::AngleAxis(180, math::UP)});
        SpineShape(spine);
        Body(spine, p.spineMass);
        BoxAround(spine, {0, waist_ + 0.03f, 0}, {0, shoulderTop_ - 0.03f, 0},
                  {k.bodyDepth, (k.hipWidth + k.shoulderWidth) * 0.5f});
        Join(spine, hips, p.waist);

        Transform& head = Bone("Head", spine, {{0, shoulderTop_, 0}});
        HeadShape(head);
        Body(head, p.headMass);
        auto& skull = head.Owner().AddComponent<SphereCollider>();
        skull.SetRadius(headRadius_ * p.colliderScale);
        skull.SetCenter({0, k.height - headRadius_ - shoulderTop_, 0});
        Join(head, spine, p.neck);

        Transform& handL = Arm("L", spine, shoulderL_, elbowL_, handL_);
        Transform& handR = Arm("R", spine, shoulderR_, elbowR_, handR_);
        Leg("L", hips, hipL_, kneeL_, ankleL_);
        Leg("R", hips, hipR_, kneeR_, ankleR_);

        parts_.hips = &hips;
        parts_.spine = &spine;
        parts_.head = &head;
        parts_.leftHand = &handL;
        parts_.rightHand = &handR;
        BuildBow(handL);
    }

    Transform& Arm(const std::string& side, Transform& spine, const Vector3& shoulder,
                   const Vector3& elbow, const Vector3& hand) {
        const BowmanLook& k = look_;
        const BowmanPhysics& p = physics_;
        // The elbow folds about the normal of the arm's plane: the bone's x.
        Vector3 fold = glm::cross(elbow - shoulder, hand - elbow);
        if (glm::length(fold) < 1e-6f)
            fold = {0, 0, 1};

        Transform& upper =
            Bone("UpperArm." + side, spine, {shoulder, AlongY(elbow - shoulder, fold)});
        LowPolyMesh sleeve = Shape(upper);
        sleeve.Segment(shoulder + glm::normalize(shoulder - elbow) * (k.armThickness * 0.3f), elbow,
                       Vector2(k.armThickness * 1.1f), Vector2(k.armThickness * 0.95f), fold,
                       k.tunicColor);
        Draw(upper, sleeve, "Upper Arm");
        Body(upper, p.upperArmMass);
        Limb(upper, shoulder, elbow, k.armThickness);
        Join(upper, spine, p.shoulder);

        Transform& fore = Bone("Forearm." + side, upper, {elbow, AlongY(hand - elbow, fold)});
        LowPolyMesh arm = Shape(fore);
        Vector3 wrist = hand - glm::normalize(hand - elbow) * (k.armThickness * 0.35f);
        arm.Segment(elbow, wrist, Vector2(k.armThickness * 0.9f), Vector2(k.armThickness * 0.75f),
                    fold, k.skinColor);
        // Leather cuffs over the wrists.
        Vector3 cuff = elbow + (wrist - elbow) * 0.55f;
        arm.Segment(cuff, wrist, Vector2(k.armThickness * 0.92f), Vector2(k.armThickness * 0.86f),
                    fold, k.beltColor);
        Draw(fore, arm, "Forearm");
        Body(fore, p.forearmMass);
        Limb(fore, elbow, hand, k.armThickness * 0.9f);
        Fold(fore, upper, elbow - shoulder, hand - elbow, p.elbow);

        Transform& fist = Bone("Hand." + side, fore, {hand});
        LowPolyMesh shape = Shape(fist);
        shape.Box(hand, Vector3(k.armThickness * 1.05f), k.skinColor);
        Draw(fist, shape, "Hand");
        return fist;
    }

    void Leg(const std::string& side, Transform& hips, const Vector3& hip, const Vector3& knee,
             const Vector3& ankle) {
        const BowmanLook& k = look_;
        const BowmanPhysics& p = physics_;
        // Knees fold about the bowman's left-right axis.
        const Vector3 fold(0, 0, 1);
        Transform& thigh = Bone("Thigh." + side, hips, {hip, AlongY(knee - hip, fold)});
        LowPolyMesh upper = Shape(thigh);
        upper.Segment(hip + Vector3(0, k.legThickness * 0.3f, 0), knee,
                      Vector2(k.legThickness * 1.05f), Vector2(k.legThickness * 0.9f), fold,
                      k.trousersColor);
        Draw(thigh, upper, "Thigh");
        Body(thigh, p.thighMass);
        Limb(thigh, hip, knee, k.legThickness);
        Join(thigh, hips, p.hip);

        Transform& shin = Bone("Shin." + side, thigh, {knee, AlongY(ankle - knee, fold)});
        LowPolyMesh lower = Shape(shin);
        lower.Segment(knee, ankle, Vector2(k.legThickness * 0.9f), Vector2(k.legThickness * 0.8f),
                      fold, k.trousersColor);
        Vector3 bootTop = knee + (ankle - knee) * 0.45f;
        lower.Segment(bootTop, ankle, Vector2(k.legThickness * 0.98f),
                      Vector2(k.legThickness * 0.95f), fold, k.bootsColor);
        lower.Box({ankle.x + SOLE_LENGTH * 0.3f, ANKLE_HEIGHT * 0.5f, ankle.z},
                  {SOLE_LENGTH, ANKLE_HEIGHT, k.legThickness * 1.05f}, k.bootsColor);
        Draw(shin, lower, "Shin");
        Body(shin, p.shinMass);
        // Down to the sole, so that a fallen bowman rests on his boots.
        Limb(shin, knee, ankle + glm::normalize(ankle - knee) * (ANKLE_HEIGHT * 0.5f),
             k.legThickness * 0.9f);
        Fold(shin, thigh, knee - hip, ankle - knee, p.knee);
    }

    void HipsShape(Transform& hips) {
        const BowmanLook& k = look_;
        LowPolyMesh m = Shape(hips);
        // The tunic's skirt, flaring over the thighs, under a belt with a buckle.
        m.Segment({0, waist_ + 0.04f, 0}, {0, k.legLength - k.legThickness * 0.9f, 0},
                  {k.hipWidth, k.bodyDepth * 0.92f}, {k.hipWidth * 1.12f, k.bodyDepth * 1.06f},
                  {0, 0, 1}, k.tunicColor);
        m.Box({0, waist_ + 0.02f, 0}, {k.bodyDepth * 1.0f, 0.07f, k.hipWidth * 1.04f}, k.beltColor);
        m.Box({k.bodyDepth * 0.5f + 0.01f, waist_ + 0.02f, 0}, {0.04f, 0.08f, 0.08f},
              k.quiverColor);
        Draw(hips, m, "Hips");
    }

    void HipsCollider(Transform& hips) {
        const BowmanLook& k = look_;
        BoxAround(hips, {0, k.legLength - 0.02f, 0}, {0, waist_ + 0.02f, 0},
                  {k.bodyDepth, k.hipWidth});
    }

    void SpineShape(Transform& spine) {
        const BowmanLook& k = look_;
        LowPolyMesh m = Shape(spine);
        m.Segment({0, waist_, 0}, {0, shoulderTop_, 0}, {k.hipWidth, k.bodyDepth * 0.9f},
                  {k.shoulderWidth, k.bodyDepth}, {0, 0, 1}, k.tunicColor);
        // A strap across the chest to the quiver on the back, over the right shoulder.
        float front = k.bodyDepth * 0.5f + 0.005f;
        m.Segment({front - 0.02f, waist_ + 0.04f, k.hipWidth * 0.42f},
                  {front, shoulderTop_ - 0.02f, -k.shoulderWidth * 0.3f}, {0.02f, 0.07f},
                  {0.02f, 0.07f}, {1, 0, 0}, k.beltColor);
        // The quiver leans back over the right shoulder, arrows showing at the top.
        Vector3 bottom(-k.bodyDepth * 0.5f - 0.07f, waist_ + 0.02f, -k.shoulderWidth * 0.12f);
        Vector3 top(-k.bodyDepth * 0.5f - 0.2f, shoulderTop_ + 0.14f, -k.shoulderWidth * 0.3f);
        m.Segment(bottom, top, {0.13f, 0.13f}, {0.16f, 0.16f}, {0, 0, 1}, k.quiverColor);
        Vector3 up = glm::normalize(top - bottom);
        for (float offset : {-0.04f, 0.04f}) {
            Vector3 base = top + Vector3(offset, 0, offset * 0.5f);
            m.Segment(base, base + up * 0.1f, {0.015f, 0.015f}, {0.015f, 0.015f}, {0, 0, 1},
                      k.bowWoodColor);
            m.Segment(base + up * 0.04f, base + up * 0.13f, {0.08f, 0.02f}, {0.02f, 0.02f},
                      {1, 0, 0}, k.fletchingColor);
        }
        Draw(spine, m, "Torso");
    }

    void HeadShape(Transform& head) {
        const BowmanLook& k = look_;
        const float r = headRadius_;
        const Vector3 centre(0, k.height - r, 0);
        LowPolyMesh m = Shape(head);
        m.Segment({0, shoulderTop_ - 0.02f, 0}, {0, centre.y - r * 0.6f, 0}, Vector2(r * 0.55f),
                  Vector2(r * 0.5f), {0, 0, 1}, k.skinColor);
        // Hair over the crown and down the back; the face stays bare.
        const Color hair = k.hairColor, skin = k.skinColor;
        m.Ball(centre, {r * 0.96f, r, r * 0.92f}, 8, 6, [hair, skin](const Vector3& d) {
            return d.y > 0.45f || (d.x < -0.35f && d.y > -0.5f) ? hair : skin;
        });
        m.Box(centre + Vector3(r * 0.95f, -r * 0.12f, 0), Vector3(r * 0.28f, r * 0.3f, r * 0.26f),
              skin);
        for (float z : {-0.42f, 0.42f})
            m.Box(centre + glm::normalize(Vector3(0.85f, 0.12f, z)) * (r * 0.93f),
                  Vector3(r * 0.2f, r * 0.28f, r * 0.16f), k.eyeColor);
        Draw(head, m, "Head");
    }

    void BuildBow(Transform& hand) {
        const BowmanLook& k = look_;
        // Built in the bow's own frame: the grip at the origin, the stave in the
        // xy plane bending back towards the archer, the string joining the tips.
        Transform& bow = Bone("Bow", hand, {handL_});
        LowPolyMesh m;
        const int segments = 6;
        auto at = [&](float s) {  // s from -1 (bottom tip) to 1 (top tip)
            return Vector3(-k.bowBend * s * s, s * k.bowLength * 0.5f, 0);
        };
        for (int i = 0; i < segments; ++i) {
            float s0 = -1 + 2 * float(i) / segments, s1 = -1 + 2 * float(i + 1) / segments;
            float w0 = k.bowThickness * (1 - 0.45f * std::abs(s0));
            float w1 = k.bowThickness * (1 - 0.45f * std::abs(s1));
            m.Segment(at(s0), at(s1), Vector2(w0), Vector2(w1), {0, 0, 1}, k.bowWoodColor);
        }
        m.Box({0, 0, 0}, {k.bowThickness * 1.3f, k.bowThickness * 2.2f, k.bowThickness * 1.3f},
              k.beltColor);
        m.Segment(at(-1), at(1), Vector2(0.012f), Vector2(0.012f), {0, 0, 1}, k.bowStringColor);
        Draw(bow, m, "Bow");

        // The bow's first child: where the arrow rests, on the draw hand's side of the grip.
        SceneObject& rest = world_.CreateObject("Arrow Rest", &bow);
        rest.SetLayer(physics_.ragdollLayer);
        rest.GetTransform().SetLocalPosition({0, k.bowThickness * 1.2f, -k.bowThickness * 0.8f});
        parts_.bow = &bow;
        parts_.bowPoint = &rest.GetTransform();
    }

    // ---- pieces --------------------------------------------------------------

    Transform& Bone(const std::string& name, Transform& parent, const BonePose& pose) {
        SceneObject& o = world_.CreateObject(name, &parent);
        o.SetLayer(physics_.ragdollLayer);
        o.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        return o.GetTransform();
    }

    // A mesh builder that takes the model's frame into this bone's.
    static LowPolyMesh Shape(const Transform& bone) {
        LowPolyMesh m;
        m.SetPlacement(bone.WorldToLocalMatrix());
        return m;
    }

    void Draw(Transform& bone, const LowPolyMesh& shape, const std::string& meshName) {
        bone.Owner().AddComponent<MeshFilter>().SetSharedMesh(
            shape.Finish(root_->Name() + " " + meshName));
        auto& renderer = bone.Owner().AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(material_);
        parts_.renderers.emplace_back(&renderer);
    }

    void Body(Transform& bone, float mass) {
        auto& body = bone.Owner().AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetIsKinematic(true);
        body.SetDrag(physics_.boneDrag);
        body.SetAngularDrag(physics_.boneAngularDrag);
        parts_.boneBodies.emplace_back(&body);
    }

    // A capsule along the bone from `from` to `to` (model frame), a little
    // shorter and thinner than the drawn limb.
    void Limb(Transform& bone, const Vector3& from, const Vector3& to, float thickness) {
        float s = physics_.colliderScale;
        float radius = thickness * 0.5f * s;
        float length = glm::distance(from, to);
        auto& capsule = bone.Owner().AddComponent<CapsuleCollider>();
        capsule.SetDirection(1);
        capsule.SetRadius(radius);
        capsule.SetHeight(std::max(length * s, 2 * radius));
        capsule.SetCenter(bone.InverseTransformPoint((from + to) * 0.5f));
    }

    // An upright box from `bottom` to `top` (model frame) of `size` (depth along
    // x, width along z), shrunk by the collider scale.
    void BoxAround(Transform& bone, const Vector3& bottom, const Vector3& top,
                   const Vector2& size) {
        float s = physics_.colliderScale;
        auto& box = bone.Owner().AddComponent<BoxCollider>();
        box.SetSize(Vector3(size.x * s, (top.y - bottom.y) * s, size.y * s));
        box.SetCenter(bone.InverseTransformPoint((bottom + top) * 0.5f));
    }

    void Join(Transform& bone, Transform& parent, const BowmanJointLimits& limits) {
        auto& joint = bone.Owner().AddComponent<CharacterJoint>();
        joint.SetConnectedBody(parent.Owner().GetComponent<Rigidbody>());
        joint.SetAnchor(Vector3(0));
        joint.SetAxis({0, 1, 0});
        joint.SetSwingAxis({0, 0, 1});
        joint.SetTwistLimits(-limits.twist, limits.twist);
        joint.SetSwingLimits(limits.swing1, limits.swing2);
    }

    // A hinge at an elbow or a knee, about the limb's fold axis, letting the
    // bend between `upper` and `lower` range over the limits.
    void Fold(Transform& bone, Transform& parent, const Vector3& upper, const Vector3& lower,
              const BowmanFoldLimits& limits) {
        Vector3 n = glm::cross(upper, lower);
        Vector3 axis = glm::length(n) > 1e-6f ? glm::normalize(n) : Vector3(0, 0, -1);
        float bend = glm::degrees(std::acos(
            std::clamp(glm::dot(glm::normalize(upper), glm::normalize(lower)), -1.0f, 1.0f)));
        auto& joint = bone.Owner().AddComponent<HingeJoint>();
        joint.SetConnectedBody(parent.Owner().GetComponent<Rigidbody>());
        joint.SetAnchor(Vector3(0));
        joint.SetAxis(bone.InverseTransformDirection(axis));
        joint.SetLimits(limits.straightest - bend, limits.mostBent - bend);
        joint.SetUseLimits(true);
    }

    World& world_;
    const BowmanLook& look_;
    const BowmanPhysics& physics_;
    SceneObject* root_ = nullptr;
    MaterialPtr material_;
    BowmanParts parts_;

    float headRadius_ = 0, shoulderTop_ = 0, waist_ = 0, upperArm_ = 0, forearm_ = 0;
    Vector3 shoulderL_{0}, shoulderR_{0}, elbowL_{0}, elbowR_{0}, handL_{0}, handR_{0};
    Vector3 hipL_{0}, hipR_{0}, kneeL_{0}, kneeR_{0}, ankleL_{0}, ankleR_{0};
};

}  // namespace

BowmanParts BuildBowman(World& world, const BowmanLook& look, const BowmanPhysics& physics,
                        std::string name) {
    return BowmanBuilder(world, look, physics, std::move(name)).Build();
}

}  // namespace Bowsiege

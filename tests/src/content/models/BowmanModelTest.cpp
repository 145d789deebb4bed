/*
 * Builds the bowman model and checks its skeleton, rest pose, drawing, layers and ragdoll bodies
 * against the look and the physics settings it was made from. The fixture builds one default
 * bowman for each case, and cases that vary the settings build more in the same world. Bones are
 * found by name and compared with the references in the returned parts. The last case copies the
 * model and expects the part references to lead into the copy's own tree, while the material stays
 * shared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/models/BowmanModel.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Bowsiege::BowmanLook;
using Bowsiege::BowmanParts;
using Bowsiege::BowmanPhysics;
using Bowsiege::BowmanRig;

namespace {

class Bowman : public testing_support::HeadlessWorld {
protected:
    // The world belongs to the base class, so it exists before this initialiser runs.
    BowmanParts parts = Bowsiege::BuildBowman(world);

    // A breadth-first walk in which the list is its own queue: children are appended while the
    // loop is still going, and the loop reaches them later. It uses an index because push_back may
    // move the storage and make iterators invalid. The root is always entry 0.
    static std::vector<SceneObject*> Tree(SceneObject& root) {
        std::vector<SceneObject*> out{&root};
        for (size_t i = 0; i < out.size(); ++i)
            for (Transform* child : out[i]->GetTransform().Children())
                out.push_back(&child->Owner());
        return out;
    }
};

// Every Ref of the parts, to check them all alike.
std::vector<const RefBase*> AllRefs(const BowmanParts& p) {
    // The fixed order lets two lists be compared index by index. The material is left out because
    // copies share it. The pointers lead into p, which must outlive the list.
    std::vector<const RefBase*> refs{&p.root,      &p.hips, &p.spine,    &p.head,    &p.leftHand,
                                     &p.rightHand, &p.bow,  &p.bowPoint, &p.capsule, &p.body};
    for (auto& b : p.boneBodies) refs.push_back(&b);
    for (auto& r : p.renderers) refs.push_back(&r);
    return refs;
}

SceneObject& OwnerOf(const RefBase& ref) {
    // A reference may hold a component or a scene object, and the cast tells which. It must not be
    // null, so callers check Raw() first.
    Object* o = ref.Raw();
    if (auto* c = dynamic_cast<Component*>(o))
        return c->Owner();
    return *dynamic_cast<SceneObject*>(o);
}

}  // namespace

TEST_F(Bowman, HasTheSkeletonOfBonesEachUnderItsParent) {
    struct Bone {
        const char* name;
        const char* parent;
    };
    // The parent of the hips, "Bowman", is the name of the root object and not a bone.
    const Bone bones[] = {{"Hips", "Bowman"},          {"Spine", "Hips"},
                          {"Head", "Spine"},           {"UpperArm.L", "Spine"},
                          {"Forearm.L", "UpperArm.L"}, {"Hand.L", "Forearm.L"},
                          {"UpperArm.R", "Spine"},     {"Forearm.R", "UpperArm.R"},
                          {"Hand.R", "Forearm.R"},     {"Thigh.L", "Hips"},
                          {"Shin.L", "Thigh.L"},       {"Thigh.R", "Hips"},
                          {"Shin.R", "Thigh.R"},       {"Bow", "Hand.L"}};
    // Asserted first because the loop uses one index for both arrays. The names are compared in
    // order too, so reordering either list breaks the case.
    ASSERT_EQ(std::size(bones), std::size(Bowsiege::BOWMAN_BONES));
    Transform& root = parts.root->GetTransform();
    EXPECT_TRUE(parts.root->IsTemplate());
    for (size_t i = 0; i < std::size(bones); ++i) {
        SCOPED_TRACE(bones[i].name);
        EXPECT_STREQ(bones[i].name, Bowsiege::BOWMAN_BONES[i]);
        Transform* bone = root.FindInDescendants(bones[i].name);
        ASSERT_NE(bone, nullptr);
        ASSERT_NE(bone->Parent(), nullptr);
        EXPECT_EQ(bone->Parent()->Owner().Name(), bones[i].parent);
    }
}

TEST_F(Bowman, PartsNameTheBonesTheUnitIsWiredTo) {
    Transform& root = parts.root->GetTransform();
    EXPECT_EQ(parts.hips.Get(), root.FindInDescendants("Hips"));
    EXPECT_EQ(parts.spine.Get(), root.FindInDescendants("Spine"));
    EXPECT_EQ(parts.head.Get(), root.FindInDescendants("Head"));
    EXPECT_EQ(parts.leftHand.Get(), root.FindInDescendants("Hand.L"));
    EXPECT_EQ(parts.rightHand.Get(), root.FindInDescendants("Hand.R"));
    EXPECT_EQ(parts.bow.Get(), root.FindInDescendants("Bow"));
    EXPECT_EQ(parts.bow->Parent(), parts.leftHand.Get());
    // GetChild(0) needs a child to be there. The arrow rest is expected as the first one, so its
    // place among the bow's children matters.
    ASSERT_GT(parts.bow->ChildCount(), 0u);
    EXPECT_EQ(parts.bowPoint.Get(), &parts.bow->GetChild(0));

    // The capsule and the main body sit on the root, apart from the bodies of the bones.
    EXPECT_EQ(&parts.capsule->Owner(), parts.root.Get());
    EXPECT_EQ(&parts.body->Owner(), parts.root.Get());
    EXPECT_NEAR(parts.capsule->Height(), BowmanLook{}.height, 1e-5f);
    // The rig component keeps its own set of parts, which must agree with the set the builder
    // returned.
    EXPECT_EQ(parts.root->GetComponent<BowmanRig>()->parts.spine, parts.spine);
}

TEST_F(Bowman, StandsAtRestFacingPlusXAsItsOwnMirrorImageWithTheBowInTheLeftHand) {
    Transform& root = parts.root->GetTransform();
    // The animation mirrors its poses across the middle, so the rest pose must be symmetric.
    auto reflect = [](Vector3 p) { return Vector3(p.x, p.y, -p.z); };
    // The right bone's name is made by changing the last letter. A left hand at (0.1, 1, 0.3)
    // needs a right hand at (0.1, 1, -0.3): the mirror is the plane z = 0, so this holds for a
    // model standing on that plane.
    for (const char* left : {"UpperArm.L", "Forearm.L", "Hand.L", "Thigh.L", "Shin.L"}) {
        SCOPED_TRACE(left);
        std::string right(left);
        right.back() = 'R';
        EXPECT_NEAR(glm::distance(root.FindInDescendants(left)->Position(),
                                  reflect(root.FindInDescendants(right)->Position())),
                    0, 1e-4f);
    }
    // The arms hang, the left one (the bow arm) on the +z side.
    for (Transform* hand : {parts.leftHand.Get(), parts.rightHand.Get()})
        EXPECT_LT(hand->Position().y, root.FindInDescendants("UpperArm.L")->Position().y - 0.5f);
    EXPECT_GT(parts.leftHand->Position().z, 0.2f);
    // The bow stands upright in that hand, its arrow rest on the draw hand's side of the grip.
    EXPECT_GT(parts.bow->Up().y, 0.999f);
    EXPECT_LT(parts.bowPoint->Position().z, parts.bow->Position().z);
    // The face looks along +x: the head reaches further ahead than behind.
    Bounds head = parts.head->Owner().GetComponent<MeshRenderer>()->WorldBounds();
    // Measured from x = 0: a head reaching 0.3 ahead and 0.25 behind passes, one centred on 0
    // doesn't.
    EXPECT_GT(head.Max().x, -head.Min().x);
}

TEST_F(Bowman, StandsOnItsFeetAsTallAsItsLook) {
    struct Case {
        float height;
        float headSize;
    };
    for (Case c : {Case{1.8f, 0.52f}, Case{2.2f, 0.6f}}) {
        SCOPED_TRACE(c.height);
        BowmanLook look;
        look.height = c.height;
        look.headSize = c.headSize;
        BowmanParts p = Bowsiege::BuildBowman(world, look);
        // From the vertices: a turned bone's box would stand out past its shape.
        Vector3 low(1e9f), high(-1e9f);
        // The limits start inside out, low at 1e9 and high at -1e9, so the first vertex replaces
        // both. Had no vertex been read, they would keep these values and fail the checks below.
        for (auto& r : p.renderers) {
            // The bow is held and isn't part of the body, so its reach must not count towards the
            // height.
            if (&r->Owner() == &p.bow->Owner())
                continue;
            const Mesh& mesh = *r->Owner().GetComponent<MeshFilter>()->SharedMesh();
            for (const Vector3& v : mesh.Vertices()) {
                Vector3 w = r->GetTransform().TransformPoint(v);
                low = glm::min(low, w);
                high = glm::max(high, w);
            }
        }
        EXPECT_NEAR(low.y, 0, 0.01f);
        EXPECT_NEAR(high.y, c.height, 0.01f);
        Bounds head = p.head->Owner().GetComponent<MeshRenderer>()->WorldBounds();
        // The factor leaves some room: a head size of 0.52 needs a box more than 0.468 high.
        EXPECT_GT(head.Size().y, c.headSize * 0.9f) << "a big head, as the look asks";
    }
}

TEST_F(Bowman, EveryBodyPartDrawsWithTheOneSharedMaterial) {
    ASSERT_TRUE(parts.material);
    EXPECT_TRUE(parts.material->Parameters().Has("_MainColor"));
    EXPECT_TRUE(parts.material->Parameters().Has("_ShadowColor"));
    EXPECT_EQ(parts.material->GetColor("_ShadowColor"), BowmanLook{}.shadowColor);

    std::vector<MeshRenderer*> all = parts.root->GetComponentsInChildren<MeshRenderer>(true);
    // A renderer in the tree that is missing from the parts would make the two counts differ.
    EXPECT_EQ(all.size(), parts.renderers.size());
    // One less than the 14 names in the bone list.
    EXPECT_GE(all.size(), 13u) << "every bone but the hips' root object draws";
    for (MeshRenderer* r : all) {
        SCOPED_TRACE(r->Owner().Name());
        ASSERT_EQ(r->SharedMaterials().size(), 1u);
        EXPECT_EQ(r->SharedMaterial(), parts.material);
    }
}

TEST_F(Bowman, WearsTheSidesColourOnTheTunic) {
    BowmanLook red;
    red.tunicColor = colors::Hex("#E0483D");
    BowmanParts enemy = Bowsiege::BuildBowman(world, red, {}, "Enemy");
    // The tunic's colour is looked for in the vertex colours of the spine's mesh, not in the
    // material, which can therefore be the same for the whole body.
    auto colours = [](const BowmanParts& p) {
        return p.spine->Owner().GetComponent<MeshFilter>()->SharedMesh()->Colors();
    };
    auto has = [](const std::vector<Color>& list, const Color& c) {
        // Colours are compared exactly, so the builder has to write the look's colour into the
        // mesh unchanged.
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    EXPECT_TRUE(has(colours(parts), BowmanLook{}.tunicColor));
    // The other side's colour is checked as absent too, so two looks that ended up drawing with
    // one mesh would fail.
    EXPECT_FALSE(has(colours(parts), red.tunicColor));
    EXPECT_TRUE(has(colours(enemy), red.tunicColor));
    EXPECT_FALSE(has(colours(enemy), BowmanLook{}.tunicColor));
}

TEST_F(Bowman, PutsTheCapsuleAndTheBonesOnTheLayersGiven) {
    struct Case {
        int unitLayer;
        int ragdollLayer;
    };
    // Two pairs of layers are tried, so a builder with fixed layer numbers can't pass both.
    for (Case c : {Case{6, 10}, Case{9, 13}}) {
        SCOPED_TRACE(c.ragdollLayer);
        BowmanPhysics physics;
        physics.unitLayer = c.unitLayer;
        physics.ragdollLayer = c.ragdollLayer;
        BowmanParts p = Bowsiege::BuildBowman(world, {}, physics);
        EXPECT_EQ(p.root->Layer(), c.unitLayer);
        for (SceneObject* o : Tree(*p.root)) {
            // The root alone is on the unit layer; whatever hangs below it, the bow included, is
            // on the ragdoll layer.
            if (o == p.root.Get())
                continue;
            SCOPED_TRACE(o->Name());
            EXPECT_EQ(o->Layer(), c.ragdollLayer);
        }
    }
}

TEST_F(Bowman, BonesCarryKinematicBodiesJoinedToTheirParentsBones) {
    BowmanPhysics physics;
    EXPECT_TRUE(parts.body->IsKinematic());
    EXPECT_EQ(parts.body->Mass(), physics.bodyMass);
    // Hips, spine, head, two upper arms, forearms, thighs and shins.
    ASSERT_EQ(parts.boneBodies.size(), 11u);
    float total = 0;
    // The 14 bones less the two hands and the bow leave the 11 bodies counted above.
    for (auto& b : parts.boneBodies) {
        SCOPED_TRACE(b->Owner().Name());
        EXPECT_TRUE(b->IsKinematic());
        EXPECT_NE(b->Owner().GetComponent<Collider>(), nullptr);
        // Added before the hips leave the loop early, so that their mass is part of the total.
        total += b->Mass();
        auto* joint = b->Owner().GetComponent<Joint>();
        if (b.Get() == parts.hips->Owner().GetComponent<Rigidbody>()) {
            EXPECT_EQ(joint, nullptr) << "the skeleton's root hangs from nothing";
            continue;
        }
        ASSERT_NE(joint, nullptr);
        ASSERT_NE(joint->ConnectedBody(), nullptr);
        // The joint must hold on to the direct parent, so a bone with a body can't hang from one
        // without.
        EXPECT_EQ(joint->ConnectedBody(),
                  b->GetTransform().Parent()->Owner().GetComponent<Rigidbody>());
        // Elbows and knees fold one way; the other joints swing like balls.
        const std::string& name = b->Owner().Name();
        bool folds = name.starts_with("Forearm") || name.starts_with("Shin");
        // This works in both directions: an elbow without a hinge fails, and so does a shoulder
        // with one.
        EXPECT_EQ(dynamic_cast<HingeJoint*>(joint) != nullptr, folds);
    }
    // The limbs come in pairs, so their masses count twice, while the hips, spine and head count
    // once.
    float expected =
        physics.hipsMass + physics.spineMass + physics.headMass +
        2 * (physics.upperArmMass + physics.forearmMass + physics.thighMass + physics.shinMass);
    EXPECT_NEAR(total, expected, 1e-4f);
}

TEST_F(Bowman, ACopyPointsEveryPartAtItsOwnTree) {
    // The copy is set 5 along x, so the last check can tell whether its bow moved along with it.
    SceneObject& copy = world.Instantiate(*parts.root, Vector3(5, 0, 0), math::Identity());
    auto* rig = copy.GetComponent<BowmanRig>();
    ASSERT_NE(rig, nullptr);
    const BowmanParts& mine = rig->parts;
    EXPECT_EQ(mine.root.Get(), &copy);
    EXPECT_EQ(mine.material, parts.material) << "copies share the template's material";
    auto theirs = AllRefs(parts);
    auto refs = AllRefs(mine);
    // The loop below pairs the lists by index, which needs equal lengths.
    ASSERT_EQ(refs.size(), theirs.size());
    for (size_t i = 0; i < refs.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(refs[i]->Raw(), nullptr);
        EXPECT_NE(refs[i]->Raw(), theirs[i]->Raw());
        // The first reference is the root itself, so the check relies on IsChildOf being true for
        // a transform and itself.
        EXPECT_TRUE(OwnerOf(*refs[i]).GetTransform().IsChildOf(copy.GetTransform()));
    }
    // Joints aren't among the references above, so they are checked on their own. One that still
    // led to the template's body would tie the copy to it.
    for (Joint* j : copy.GetComponentsInChildren<Joint>()) {
        SCOPED_TRACE(j->Owner().Name());
        ASSERT_NE(j->ConnectedBody(), nullptr);
        EXPECT_TRUE(j->ConnectedBody()->GetTransform().IsChildOf(copy.GetTransform()));
    }
    EXPECT_NEAR(mine.bow->Position().x - parts.bow->Position().x, 5, 1e-4f);
}

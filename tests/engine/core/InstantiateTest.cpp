/*
 * Checks what a copy made from a template carries over and what it gets anew. The fixture builds a
 * template tree whose root component refers to nodes inside the tree and to one live object
 * outside it. The tests instantiate that tree, or one component of it, and inspect values,
 * references, placement, active state and awakening in the result. Changes to the template are
 * made before the copy is taken, and the fixture builds a fresh tree for each test.
 */
#include <string>

#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// A unit-like component: configuration plus references into its own tree and outside it.
class Rig : public Cloneable<Rig> {
public:
    float health = 10;
    std::string label = "rig";
    Ref<Transform> bow;
    // Set to an object that is not in the template's tree, so a copy has to keep this target while
    // bow and bones are redirected.
    Ref<SceneObject> outside;
    std::vector<Ref<Transform>> bones;
    // Stays 0 in the template, so a 1 in a copy means that Awake ran there exactly once.
    int awakeCount = 0;

protected:
    void Awake() override { ++awakeCount; }
};

class Instantiation : public HeadlessWorld {
protected:
    SceneObject* tmpl = nullptr;
    SceneObject* arena = nullptr;
    void SetUp() override {
        arena = &Make("arena");
        tmpl = &world.CreateTemplate("Unit");
        // The tree is Unit > hand > bow. The bow sits two levels down, so redirecting only to
        // direct children of the copy would miss it.
        Transform& hand = world.CreateObject("hand", &tmpl->GetTransform()).GetTransform();
        Transform& bow = world.CreateObject("bow", &hand).GetTransform();
        bow.SetLocalPosition({0, 1, 0});
        Rig& rig = tmpl->AddComponent<Rig>();
        rig.health = 42;
        rig.label = "archer";
        rig.bow = &bow;
        rig.outside = arena;
        // The first entry is the root's own transform, so the redirection has to cover the root as
        // well as what hangs below it.
        rig.bones = {&tmpl->GetTransform(), &hand};
        tmpl->GetTransform().SetLocalPosition({5, 0, 0});
    }
};

}  // namespace

TEST_F(Instantiation, TemplatesAreNotAwakenedAndNotFound) {
    EXPECT_EQ(tmpl->GetComponent<Rig>()->awakeCount, 0);
    // Passing true includes inactive objects, so the null result shows that templates are left out
    // of searches altogether, not just treated as inactive.
    EXPECT_EQ(world.FindObjectOfType<Rig>(true), nullptr);
}

TEST_F(Instantiation, CopyKeepsConfigurationAndRemapsReferencesIntoTheCopy) {
    // Given a component, Instantiate copies the whole tree of its owner and returns the matching
    // component of the copy.
    Rig& copy = world.Instantiate(*tmpl->GetComponent<Rig>());
    EXPECT_NE(&copy, tmpl->GetComponent<Rig>());
    EXPECT_EQ(copy.health, 42);
    EXPECT_EQ(copy.label, "archer");
    EXPECT_EQ(copy.awakeCount, 1);
    ASSERT_TRUE(copy.bow);
    EXPECT_TRUE(copy.bow->IsChildOf(copy.GetTransform())) << "bow points into the copy";
    EXPECT_EQ(copy.bow->Owner().Name(), "bow");
    EXPECT_EQ(copy.outside.Get(), arena) << "references outside the tree are kept";
    ASSERT_EQ(copy.bones.size(), 2u);
    EXPECT_EQ(copy.bones[0].Get(), &copy.GetTransform());
    EXPECT_EQ(copy.bones[1]->Owner().Name(), "hand");
    EXPECT_TRUE(copy.bones[1]->IsChildOf(copy.GetTransform()));
    // The template itself is untouched.
    EXPECT_TRUE(tmpl->GetComponent<Rig>()->bow->IsChildOf(tmpl->GetTransform()));
}

TEST_F(Instantiation, FourPlacements) {
    SceneObject& parent = Make("parent");
    parent.GetTransform().SetPosition({0, 10, 0});

    SceneObject& plain = world.Instantiate(*tmpl);
    EXPECT_EQ(plain.Name(), "Unit(Clone)");
    EXPECT_EQ(plain.GetTransform().GetChild(0).Owner().Name(), "hand");
    EXPECT_EQ(plain.GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(plain.GetTransform().Parent(), nullptr);

    SceneObject& child = world.Instantiate(*tmpl, &parent.GetTransform());
    EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
    // The local offset (5, 0, 0) is added to the parent's (0, 10, 0).
    EXPECT_EQ(child.GetTransform().Position(), Vector3(5, 10, 0)) << "local pose kept under the parent";

    Quaternion turn = math::Euler(0, 90, 0);
    SceneObject& placed = world.Instantiate(*tmpl, Vector3(1, 2, 3), turn);
    EXPECT_EQ(placed.GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_LT(math::Angle(placed.GetTransform().Rotation(), turn), 0.01f);

    // The pose is in world space even when a parent is given: world y 2 under a parent at y 10
    // leaves a local y of 2 - 10 = -8.
    SceneObject& both = world.Instantiate(*tmpl, Vector3(1, 2, 3), turn, &parent.GetTransform());
    EXPECT_EQ(both.GetTransform().Parent(), &parent.GetTransform());
    Vector3 p = both.GetTransform().Position();
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(both.GetTransform().LocalPosition().y, -8, 1e-5);
}

TEST_F(Instantiation, InactiveTemplateChildStaysInactiveAndIsFoundOnlyWhenAsked) {
    // The hand is switched off in the template before it gets a Rig of its own, so the copy has
    // one Rig on an active root and one on an inactive child.
    tmpl->GetTransform().GetChild(0).Owner().SetActive(false);
    tmpl->GetTransform().GetChild(0).Owner().AddComponent<Rig>();
    SceneObject& copy = world.Instantiate(*tmpl);
    SceneObject& hand = copy.GetTransform().GetChild(0).Owner();
    EXPECT_FALSE(hand.ActiveInHierarchy());
    EXPECT_EQ(hand.GetComponent<Rig>()->awakeCount, 0);
    // Only the copy's root counts here, and true adds the one on its inactive hand. The template's
    // own two Rigs show up in neither number.
    EXPECT_EQ(world.FindObjectsOfType<Rig>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Rig>(true).size(), 2u);
    // The Awake held back while the hand was inactive runs on its first activation.
    hand.SetActive(true);
    EXPECT_EQ(hand.GetComponent<Rig>()->awakeCount, 1);
}

namespace {
// Rebuilds its list in the copy hook one push at a time, with temporaries on
// the way: every reallocation moves the references noted so far and drops the old ones.
class Roster : public Cloneable<Roster> {
public:
    Roster() = default;
    // The member list is not in the initialiser list, so it starts empty and the loop alone fills
    // it.
    Roster(const Roster& other) : Cloneable(other) {
        for (const Ref<Transform>& member : other.members) {
            Ref<Transform> temporary = member;
            members.push_back(std::move(temporary));
        }
    }
    std::vector<Ref<Transform>> members;
};
}  // namespace

TEST_F(Instantiation, ReferencesMovedAndDroppedInsideACopyHookStillPointIntoTheCopy) {
    Roster& roster = tmpl->AddComponent<Roster>();
    // Without a reserve, forty pushes make the copy's vector reallocate several times while the
    // copy constructor is still running.
    for (int i = 0; i < 40; ++i)
        roster.members.emplace_back(&world.CreateObject("m", &tmpl->GetTransform()).GetTransform());
    roster.members.emplace_back(&arena->GetTransform());
    Roster& copy = world.Instantiate(roster);
    ASSERT_EQ(copy.members.size(), 41u);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(copy.members[i]->Parent(), &copy.GetTransform()) << i;
        // The parent check would also pass if every entry pointed at the same child; the sibling
        // index ties each entry to its own counterpart.
        EXPECT_EQ(copy.members[i]->GetSiblingIndex(), roster.members[i]->GetSiblingIndex()) << i;
    }
    EXPECT_EQ(copy.members[40].Get(), &arena->GetTransform()) << "outside the tree: kept";
}

/*
 * Checks scene transforms and the angle helpers against poses worked out by hand. A test builds a
 * small parent and child tree with Make or CreateObject, changes one end of it and reads the
 * result back through another route, such as world against local pose or rotation against matrix.
 * Reparenting is held to two standards: the world pose survives the move when asked for, and the
 * batch call ends in the same tree as single calls made in order.
 */
#include <array>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Compares component by component, so a failure shows which axis is off; the label tells calls
// inside a loop apart.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The test framework constructs this fixture anew for each test, so objects made in one test are
// not there in the next.
class Transforms : public HeadlessWorld {};

}  // namespace

TEST(EulerAngles, AppliedZThenXThenYAndRoundTrip) {
    // Yaw 90 turns forward (+z) to the right (+x); pitch 90 turns it down (-y).
    ExpectNear(math::Euler(0, 90, 0) * math::FORWARD, {1, 0, 0}, "yaw");
    ExpectNear(math::Euler(90, 0, 0) * math::FORWARD, {0, -1, 0}, "pitch");
    // Roll 90 turns right (+x) up to +y, the third of the three axis conventions.
    ExpectNear(math::Euler(0, 0, 90) * math::RIGHT, {0, 1, 0}, "roll");
    // Angles are given in 0 to 360 and pitch stays within 90 degrees of level (350 is -10), where
    // the three numbers for a rotation are unique. A pitch of 100 could come back as a different
    // triple for the same rotation and fail the component check.
    const Vector3 cases[] = {{10, 20, 30}, {350, 10, 0}, {45, 270, 180}, {0, 0, 0}, {80, 5, 300}};
    for (const Vector3& e : cases) {
        Vector3 back = math::EulerAngles(math::Euler(e));
        // Compares the orientations first, which holds even where two different triples describe
        // the same turn.
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.01f);
        ExpectNear(back, e, "round trip of angles below 90 pitch");
    }
}

TEST_F(Transforms, WorldAndLocalPoseThroughAParent) {
    Transform& parent = Make("parent").GetTransform();
    Transform& child = Make("child", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(math::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then shifted by
    // the parent's (10, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    // A direction is only rotated and keeps length 1, while TransformVector below also takes the
    // scale and gives length 2.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    child.SetPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0); yaw leaves y alone and the scale of 2 halves
    // it to 2.5.
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(Transforms, SetParentKeepsOrResetsTheWorldPose) {
    Transform& a = Make("a").GetTransform();
    Transform& b = Make("b").GetTransform();
    a.SetPosition({5, 0, 0});
    b.SetPosition({1, 1, 1});
    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 1}, "kept");
    // The parent is neither turned nor scaled, so local is the plain difference: 1 - 5 = -4 on x.
    ExpectNear(b.LocalPosition(), {-4, 1, 1});
    // Detaching with the world pose kept makes the local position (1, 1, 1) again, which the next
    // call then carries over unchanged under a, giving x = 5 + 1 = 6.
    b.SetParent(nullptr, true);
    b.SetParent(&a, false);
    ExpectNear(b.LocalPosition(), {1, 1, 1}, "local kept");
    ExpectNear(b.Position(), {6, 1, 1});
}

TEST_F(Transforms, SiblingOrderAndLookAt) {
    Transform& root = Make("root").GetTransform();
    Transform& x = Make("x", &root).GetTransform();
    Transform& y = Make("y", &root).GetTransform();
    Transform& z = Make("z", &root).GetTransform();
    // The order goes from x, y, z to y, z, x, and the later move of z to index 0 makes it z, y, x.
    x.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0).Owner().Name(), "y");
    EXPECT_EQ(x.GetSiblingIndex(), 2);
    z.SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0).Owner().Name(), "z");
    EXPECT_EQ(root.Find("y"), &y);
    y.LookAt(Vector3(0, 0, -10));
    ExpectNear(y.Forward(), {0, 0, -1});
    // Looking straight back could also be reached by tipping over, which would leave up at -y;
    // this pins it to a half turn about y.
    ExpectNear(y.Up(), {0, 1, 0});
}

TEST_F(Transforms, HasChangedIsSetDownTheTree) {
    Transform& parent = Make("parent").GetTransform();
    Transform& child = Make("child", &parent).GetTransform();
    // Both flags are cleared first so that a true below can only come from the move.
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    parent.SetPosition({1, 0, 0});
    EXPECT_TRUE(parent.HasChanged());
    EXPECT_TRUE(child.HasChanged());
    // Only the child is cleared. If marking stopped at a parent whose flag is already set, the
    // second move would never reach the child.
    child.SetHasChanged(false);
    parent.SetPosition({2, 0, 0});  // the parent is still dirty from before
    EXPECT_TRUE(child.HasChanged());
}

// The stamp tells a root whether anything below it moved relative to it: writes below
// and pieces leaving or joining change it; the root's own moves and its parent's do not.
TEST_F(Transforms, DescendantsStampChangesOnlyForChangesBelow) {
    Transform& top = Make("top").GetTransform();
    Transform& root = Make("root", &top).GetTransform();
    Transform& middle = Make("middle", &root).GetTransform();
    Transform& leaf = Make("leaf", &middle).GetTransform();
    // Stands outside root's tree, so the leaf can leave for it and its own moves should not reach
    // root's stamp.
    Transform& elsewhere = Make("elsewhere").GetTransform();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changesStamp;
    };
    // The cases run in this order on the same objects and build on each other: the leaf has to
    // leave before it can join again, and it is under elsewhere when elsewhere moves.
    const Case cases[] = {
        {"root moves", [&] { root.SetPosition({1, 0, 0}); }, false},
        {"top turns", [&] { top.SetLocalRotation(math::Euler({0, 30, 0})); }, false},
        {"root scales", [&] { root.SetLocalScale(Vector3(2)); }, false},
        {"leaf moves", [&] { leaf.SetLocalPosition({0, 1, 0}); }, true},
        {"middle turns", [&] { middle.SetLocalRotation(math::Euler({10, 0, 0})); }, true},
        {"leaf scales", [&] { leaf.SetLocalScale(Vector3(3)); }, true},
        {"leaf moves and turns at once",
         [&] { leaf.SetLocalPositionAndRotation({0, 2, 0}, math::Euler({0, 0, 20})); }, true},
        {"world pose of the leaf", [&] { leaf.SetPositionAndRotation({4, 0, 0}, math::Identity()); }, true},
        {"leaf leaves", [&] { leaf.SetParent(&elsewhere); }, true},
        {"leaf joins", [&] { leaf.SetParent(&middle, false); }, true},
        {"leaf leaves with others", [&] { Transform::SetParents(std::array{&leaf}, &elsewhere); }, true},
        {"elsewhere moves", [&] { elsewhere.SetPosition({0, 0, 1}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read afresh for each case, and compared only for being different, so the size of the
        // step does not matter.
        const uint64_t before = root.DescendantsStamp();
        c.change();
        EXPECT_EQ(root.DescendantsStamp() != before, c.changesStamp);
    }
}

TEST_F(Transforms, ParentingUnderADescendantIsRefused) {
    // Has to exist before the refused call so that its error is captured.
    LogCapture capture;
    Transform& a = Make("a").GetTransform();
    Transform& b = Make("b", &a).GetTransform();
    a.SetParent(&b);
    // The refusal leaves a as a root, with b still meant to hang below it; accepting it would
    // close a loop.
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, "own descendant"), 1u);
}

TEST(ScalarMath, AnglesWrapTheShortWayAndStepsStopAtTheTarget) {
    struct Case {
        float from, to, deltaAngle, halfway;
    };
    // For 720 to 45 the raw difference is -675, which two full turns bring to 45, so halfway is
    // 720 + 22.5 = 742.5. Exactly half a turn counts as +180, not -180.
    const Case cases[] = {
        {350, 10, 20, 360},   // across 0 the short way (360 is 0; angles are not wrapped)
        {10, 350, -20, 0},
        {0, 180, 180, 90},
        {-90, 90, 180, 0},
        {720, 45, 45, 742.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(math::DeltaAngle(c.from, c.to), c.deltaAngle, 1e-4f) << c.from << "->" << c.to;
        EXPECT_NEAR(math::LerpAngle(c.from, c.to, 0.5f), c.halfway, 1e-4f) << c.from << "->" << c.to;
    }
    EXPECT_EQ(math::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(math::MoveTowards(9, 10, 3), 10) << "never overshoots";
    EXPECT_EQ(math::MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(math::InverseLerp(2, 4, 3), 0.5f);
    // Unclamped this would be (9 - 2) / (4 - 2) = 3.5.
    EXPECT_EQ(math::InverseLerp(2, 4, 9), 1.0f) << "clamped";
    EXPECT_EQ(math::InverseLerp(2, 2, 9), 0.0f) << "an empty range gives 0, not NaN";
    EXPECT_EQ(math::Lerp(0, 10, 2), 10) << "clamped";
}

TEST_F(Transforms, WorldRotationUnderAParentTurnedAboutTwoAxes) {
    Transform& parent = Make("parent").GetTransform();
    Transform& child = Make("child", &parent).GetTransform();
    parent.SetRotation(math::Euler(30, 60, 0));  // pitch and yaw: the two turns do not commute
    child.SetLocalRotation(math::Euler(0, 0, 45));
    // Read back: each world axis of the child is its local axis turned by both rotations,
    // which the world matrix computes on its own path.
    const Vector3 axes[] = {math::FORWARD, math::UP, math::RIGHT};
    for (const Vector3& axis : axes) {
        // The child's own roll is applied first and the parent's turn second; swapping them gives
        // another direction.
        Vector3 expected = math::Euler(30, 60, 0) * (math::Euler(0, 0, 45) * axis);
        ExpectNear(child.Rotation() * axis, expected, "read");
        ExpectNear(glm::normalize(child.TransformVector(axis)), expected, "matrix");
    }
    // Set: the world rotation asked for is the one read back, and the local one follows.
    Quaternion wanted = math::Euler(-20, 135, 10);
    child.SetRotation(wanted);
    EXPECT_LT(math::Angle(child.Rotation(), wanted), 0.01f);
    ExpectNear(child.Forward(), wanted * math::FORWARD, "forward after set");
    ExpectNear(glm::normalize(child.TransformVector(math::UP)), wanted * math::UP, "matrix after set");
    // Parent times local has to rebuild the wanted rotation, which would fail if the setter stored
    // the world rotation as the local one.
    ExpectNear(parent.Rotation() * (child.LocalRotation() * math::RIGHT), wanted * math::RIGHT, "local");
}

TEST_F(Transforms, ReparentingUnderAScaledParentKeepsTheWorldPose) {
    struct Case {
        const char* what;
        Vector3 parentScale;
        Vector3 parentEuler;
        Vector3 childEuler;
    };
    // Every case can be kept exactly (no skew): the whole world matrix must survive.
    const Case cases[] = {
        {"uniform scale, both turned", {2, 2, 2}, {0, 90, 30}, {0, 30, 0}},
        {"non-uniform scale, child a quarter turn off", {2, 4, 0.5f}, {0, 0, 0}, {0, 90, 0}},
        {"non-uniform scale, turned alike", {3, 1, 0.5f}, {10, 20, 30}, {10, 20, 30}},
        {"shrunk and turned", {0.25f, 0.25f, 0.25f}, {45, 0, 0}, {0, 0, 70}},
    };
    // Each case makes its own pair and destroys it at the end, so no pose carries over to the
    // next.
    for (const Case& c : cases) {
        Transform& pool = Make("pool").GetTransform();
        pool.SetPosition({3, -2, 7});
        pool.SetRotation(math::Euler(c.parentEuler));
        pool.SetLocalScale(c.parentScale);
        Transform& item = Make("item").GetTransform();
        item.SetPositionAndRotation({1, 2, 3}, math::Euler(c.childEuler));
        item.SetLocalScale({1, 3, 1});
        Matrix4 before = item.LocalToWorldMatrix();
        // In the quarter-turn case the item's x axis lies along the pool's z, so its local scale
        // becomes 1 / 0.5 = 2 on x, 3 / 4 = 0.75 on y and 1 / 2 = 0.5 on z. Dividing axis by axis
        // without the turn would distort it.
        item.SetParent(&pool, true);
        ASSERT_EQ(item.Parent(), &pool);
        // The first three columns are the item's axes with their scale and the fourth is its
        // position, so together they cover the whole pose.
        for (int col = 0; col < 4; ++col)
            ExpectNear(Vector3(item.LocalToWorldMatrix()[col]), Vector3(before[col]), c.what);
        item.SetParent(nullptr, true);  // and back out, as a pool's return and reuse do
        ExpectNear(item.Position(), {1, 2, 3}, c.what);
        ExpectNear(item.LocalScale(), {1, 3, 1}, c.what);
        world.DestroyImmediate(pool.Owner());
        world.DestroyImmediate(item.Owner());
    }
}

namespace {

// A source with ten children (some turned and scaled), a target under a turned and
// scaled holder below the source's first child, and two roots: what SetParents is
// compared on, built twice alike.
struct ReparentScene {
    // The children start at index 5, so children[i] is at[5 + i]; the test below relies on this.
    std::vector<Transform*> at;  // source, target, holder, roots, then the children
    std::vector<Transform*> moved;

    explicit ReparentScene(World& w) {
        Transform& source = w.CreateObject("source").GetTransform();
        source.SetPosition({1, 2, 3});
        std::vector<Transform*> children;
        // Child i stands at x = i with a yaw of 10 * i degrees, so a mix-up between children shows
        // in the pose.
        for (int i = 0; i < 10; ++i) {
            Transform& child = w.CreateObject("child" + std::to_string(i), &source).GetTransform();
            child.SetLocalPosition({float(i), 0, 0});
            child.SetLocalRotation(math::Euler(0, float(10 * i), 0));
            children.push_back(&child);
        }
        // Puts the target below children[0], so moving that child under the target would form a
        // loop.
        Transform& holder = w.CreateObject("holder", children[0]).GetTransform();
        holder.SetLocalRotation(math::Euler(0, 0, 30));
        holder.SetLocalScale({2, 2, 2});
        Transform& target = w.CreateObject("target", &holder).GetTransform();
        target.SetLocalPosition({0, 5, 0});
        Transform& rootA = w.CreateObject("rootA").GetTransform();
        Transform& rootB = w.CreateObject("rootB").GetTransform();
        rootB.SetPosition({-4, 0, 0});
        at = {&source, &target, &holder, &rootA, &rootB};
        at.insert(at.end(), children.begin(), children.end());
        // Out of order, one twice, a root, the target's own ancestor (refused) and
        // one already under the target (left alone).
        moved = {children[7], children[2], &rootB, children[9], children[2], children[0],
                 children[5]};
    }
};

}  // namespace

TEST_F(Transforms, SetParentsMovesAsSetParentOneByOne) {
    ReparentScene one(world), batch(world);
    // Done in both scenes before the comparison, so that one entry of the list already has the
    // target as its parent.
    one.at[10]->SetParent(one.at[1]);  // children[5] under the target beforehand
    batch.at[10]->SetParent(batch.at[1]);
    for (Transform* t : one.moved) t->SetParent(one.at[1]);
    Transform::SetParents(batch.moved, batch.at[1]);

    // The two scenes hold different objects with matching names, so lists are compared by name,
    // not by pointer.
    auto names = [](const std::vector<Transform*>& list) {
        std::vector<std::string> out;
        for (const Transform* t : list) out.push_back(t->Owner().Name());
        return out;
    };
    for (size_t i = 0; i < one.at.size(); ++i) {
        SCOPED_TRACE(one.at[i]->Owner().Name());
        EXPECT_EQ(names(batch.at[i]->Children()), names(one.at[i]->Children()));
        // Stops the test if only one side has a parent, as the name check below dereferences both.
        ASSERT_EQ(batch.at[i]->Parent() != nullptr, one.at[i]->Parent() != nullptr);
        if (one.at[i]->Parent()) {
            EXPECT_EQ(batch.at[i]->Parent()->Owner().Name(), one.at[i]->Parent()->Owner().Name());
        }
        ExpectNear(batch.at[i]->LocalPosition(), one.at[i]->LocalPosition());
        ExpectNear(batch.at[i]->LocalScale(), one.at[i]->LocalScale());
        EXPECT_LT(math::Angle(batch.at[i]->LocalRotation(), one.at[i]->LocalRotation()), 0.01f);
    }
    // child5 was there first and keeps its place; the others follow in list order. The second
    // child2 does not move it to the end, and child0 is absent.
    EXPECT_EQ(names(batch.at[1]->Children()),
              (std::vector<std::string>{"child5", "child7", "child2", "rootB", "child9"}));
    // Of ten children, 5, 7, 2 and 9 have left.
    EXPECT_EQ(batch.at[0]->ChildCount(), 6u);
    EXPECT_EQ(batch.at[5]->Parent(), batch.at[0]);  // children[0]: the refused ancestor
}

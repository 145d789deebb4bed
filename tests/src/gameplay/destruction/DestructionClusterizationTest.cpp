/*
 * Tests how Clusterize regroups the pieces of a body by what touches what: the group of the first
 * listed piece stays in the body, and each further group moves to a new body. Scenes are the
 * fixture's wall or cubes placed by hand through Cube and BodyOn, which have to be called in that
 * order because the pieces are listed when the body starts. The checks read the bodies in the
 * order returned, the order of pieces within each, and what physics does with the bodies
 * afterwards. The layout tests at the end compare the regrouping with a plain search that queries
 * physics once per piece.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <set>
#include <string>

#include "engine/physics/Physics.h"
#include "gameplay/Layers.h"
#include "gameplay/destruction/DestructionClusterization.h"
#include "gameplay/destruction/RigidBodyUnitsDamager.h"
#include "tests/src/gameplay/destruction/DestructionFixture.h"

using namespace Bowsiege;
using destruction_scene::BuildWall;
using destruction_scene::Wall;
using destruction_scene::WallShape;
using engine::Vector3;

namespace {

class ClusterizationTest : public destruction_scene::DestructionFixture {
protected:
    // Breaks every piece of one column through damage, as arrows would.
    void BreakColumn(const Wall& wall, int column, int columns, int rows) {
        // One hit of 999 exceeds the default damage resistance of 500, so each piece breaks at
        // once. The break that finally parts the wall also regroups it, with no call to Clusterize
        // from the test.
        for (int row = 0; row < rows; ++row)
            Piece(wall.At(column, row, columns)).Damage({999, {}, Vector3(0), Vector3(0)});
    }
    // The position is in world space. The box keeps its default size of one unit, so cubes whose
    // centres lie 1 apart touch face to face.
    engine::SceneObject& Cube(engine::Transform& parent, const Vector3& position,
                              const char* name = "Cube") {
        engine::SceneObject& cube = Make(name, &parent);
        cube.GetTransform().SetPosition(position);
        cube.AddComponent<engine::BoxCollider>();
        return cube;
    }
    // The cubes must already hang under root: the single frame run here starts the body, and that
    // is when it lists its pieces. The material is set before that frame so that the body starts
    // with it.
    DestructionBody& BodyOn(engine::SceneObject& root) {
        auto& body = root.AddComponent<DestructionBody>();
        body.material = &material;
        Frames(1);
        return body;
    }
};

TEST_F(ClusterizationTest, ABodyWithoutPiecesIsReturnedAlone) {
    // No frame has run, so the body has not started and its piece list is empty. The result must
    // still hold the body itself and not be an empty list.
    auto& body = Make("Empty").AddComponent<DestructionBody>();
    auto result = DestructionClusterization::Clusterize(body);
    EXPECT_EQ(result, std::vector<DestructionBody*>{&body});
    EXPECT_TRUE(body.pieces.empty());
}

TEST_F(ClusterizationTest, PiecesThatAllTouchStayInBreadthFirstOrderFromTheFirst) {
    engine::SceneObject& root = Make("Row");
    // Listed out of place: x = 0, 4, 1, 3, 2.
    std::vector<engine::SceneObject*> cubes;
    for (float x : {0.0f, 4.0f, 1.0f, 3.0f, 2.0f})
        cubes.push_back(&Cube(root.GetTransform(), {x, 0, 0}));
    DestructionBody& body = BodyOn(root);

    auto result = DestructionClusterization::Clusterize(body);
    EXPECT_EQ(result, std::vector<DestructionBody*>{&body});
    // The search starts at x = 0, and each cube it reaches has just one neighbour not yet reached.
    // The order is therefore forced to x = 0, 1, 2, 3, 4, which in listing order is cubes 0, 2, 4,
    // 3, 1.
    EXPECT_EQ(PieceObjects(body), (std::vector<const engine::SceneObject*>{
                                      cubes[0], cubes[2], cubes[4], cubes[3], cubes[1]}));
    // This cube was listed second and now comes last, so a lookup kept from before the reordering
    // could give the wrong piece.
    EXPECT_EQ(body.GetPiece(*cubes[1]), &Piece(*cubes[1])) << "the lookup is rebuilt";
}

TEST_F(ClusterizationTest, AWallCutInTwoGivesAClusterWithTheSameLayerMaterialAndANewDamager) {
    // A layer other than 0, so that a cluster which merely kept a new object's default layer would
    // fail the check below.
    Wall wall = ReadyWall({.columns = 9, .rows = 3, .layer = IGNORE_RAYCAST_LAYER});
    auto& damager = wall.root->AddComponent<RigidBodyUnitsDamager>();
    const Vector3 farCube = wall.At(8, 2, 9).GetTransform().Position();

    // Taking column 4 out of 9 leaves columns 0 to 3 and 5 to 8, two halves of 4 × 3 = 12 pieces.
    // They hold together until the last cube of the column goes.
    BreakColumn(wall, 4, 9, 3);
    ASSERT_EQ(wall.body->pieces.size(), 12u);
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(InBody(*wall.body, wall.At(column, 1, 9)));
    // The bottom left cube is listed first, so the left half keeps the old body and the right half
    // has to be found through one of its own pieces.
    DestructionBody* cluster = Piece(wall.At(8, 2, 9)).body.Get();
    ASSERT_NE(cluster, nullptr);
    ASSERT_NE(cluster, wall.body);
    EXPECT_EQ(cluster->Owner().Name(), "Cluster");
    EXPECT_EQ(cluster->Owner().Layer(), IGNORE_RAYCAST_LAYER);
    EXPECT_EQ(cluster->material, &material);
    EXPECT_TRUE(cluster->isCluster);
    EXPECT_EQ(cluster->pieces.size(), 12u);
    EXPECT_EQ(wall.At(8, 2, 9).GetTransform().Parent(), &cluster->GetTransform());
    EXPECT_EQ(wall.At(8, 2, 9).GetTransform().Position(), farCube) << "pieces keep their place";
    EXPECT_EQ(wall.root->GetComponents<RigidBodyUnitsDamager>().size(), 1u);
    ASSERT_EQ(cluster->Owner().GetComponents<RigidBodyUnitsDamager>().size(), 1u);
    EXPECT_NE(cluster->Owner().GetComponent<RigidBodyUnitsDamager>(), &damager);

    // The new body starts with the next frame. Its guard, its mass and the damager's link to the
    // rigid body can be checked only after that.
    Frames(1);
    ASSERT_TRUE(cluster->Initialized());
    EXPECT_FALSE(cluster->CanBreak()) << "a new body is guarded too";
    // Each unit cube weighs 50 with the fixture's material, so the cluster weighs 600 and not the
    // mass of the whole wall.
    EXPECT_FLOAT_EQ(cluster->GetRigidbody()->Mass(), 12 * 50);
    EXPECT_EQ(cluster->Owner().GetComponent<RigidBodyUnitsDamager>()->body, cluster->GetRigidbody())
        << "the new damager weighs its own body";
    // At a gravity of 9.81, half a second of free fall covers about 1.2 units, so asking for 0.5
    // leaves room for the step size.
    Seconds(0.5);
    EXPECT_LT(wall.At(8, 2, 9).GetTransform().Position().y, farCube.y - 0.5f) << "it falls";
}

TEST_F(ClusterizationTest, ThreeGroupsGiveTwoClustersSeededInListOrder) {
    engine::SceneObject& root = Make("Groups");
    engine::Transform& t = root.GetTransform();
    // Listed a, c, b, a, b, c: the groups lie at x 0-1, 5-6 and 10-11.
    engine::SceneObject& a1 = Cube(t, {0, 0, 0});
    engine::SceneObject& c1 = Cube(t, {10, 0, 0});
    engine::SceneObject& b1 = Cube(t, {5, 0, 0});
    engine::SceneObject& a2 = Cube(t, {1, 0, 0});
    engine::SceneObject& b2 = Cube(t, {6, 0, 0});
    engine::SceneObject& c2 = Cube(t, {11, 0, 0});
    DestructionBody& body = BodyOn(root);

    // Each group is seeded by the first listed piece that no earlier group has reached. a1 takes
    // a2, then c1 takes c2, then b1 takes b2, so the clusters follow the list and not their places
    // along x.
    auto result = DestructionClusterization::Clusterize(body);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], &body);
    using Objects = std::vector<const engine::SceneObject*>;
    EXPECT_EQ(PieceObjects(*result[0]), (Objects{&a1, &a2}));
    EXPECT_EQ(PieceObjects(*result[1]), (Objects{&c1, &c2})) << "c1 is listed before b1";
    EXPECT_EQ(PieceObjects(*result[2]), (Objects{&b1, &b2}));
}

// The anchor sits in one tower only: either in the group that keeps the old body or in the one
// that gets a new body.
struct AnchorCase {
    const char* name;
    bool anchorInFirstGroup;
    bool clusterKinematic;
};

class AnchorTest : public ClusterizationTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, AGroupWithAnAnchorIsKinematicAndOneWithoutFalls) {
    engine::SceneObject& root = Make("Two towers");
    engine::SceneObject& left = Cube(root.GetTransform(), {0, 0.5f, 0});
    // Five units from the left cube, far beyond the contact margin, so the two always form
    // separate groups. The left one is listed first and stays in the body.
    engine::SceneObject& right = Cube(root.GetTransform(), {5, 0.5f, 0});
    (GetParam().anchorInFirstGroup ? left : right).AddComponent<DestructionBodyKinematic>();
    DestructionBody& body = BodyOn(root);
    // Before the split, one anchor anywhere holds the whole body, even when it sits on the tower
    // that will leave.
    ASSERT_TRUE(body.GetRigidbody()->IsKinematic());

    auto result = DestructionClusterization::Clusterize(body);
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[1]->GetRigidbody() != nullptr, GetParam().clusterKinematic)
        << "an anchor gives the new body its rigid body at once";
    // Without an anchor the new body has no rigid body until it starts, so reading it before this
    // frame would dereference null.
    Frames(1);
    EXPECT_EQ(result[1]->GetRigidbody()->IsKinematic(), GetParam().clusterKinematic);
    // With the anchor on the right, the staying group has lost its only anchor and is still held
    // in place.
    EXPECT_TRUE(body.GetRigidbody()->IsKinematic()) << "nothing makes a body non-kinematic";

    Seconds(0.5);
    EXPECT_FLOAT_EQ(left.GetTransform().Position().y, 0.5f);
    // The cube starts at 0.5, so it must drop more than half a unit within the half second to
    // count as falling.
    EXPECT_EQ(right.GetTransform().Position().y < 0, !GetParam().clusterKinematic);
}

INSTANTIATE_TEST_SUITE_P(Anchors, AnchorTest,
                         ::testing::Values(AnchorCase{"InTheStayingGroup", true, false},
                                           AnchorCase{"InTheNewGroup", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MarginCase {
    const char* name;
    Vector3 gap;  // between the two cubes' boxes, per axis (negative: they overlap on it)
    bool connected;
};

class MarginTest : public ClusterizationTest, public ::testing::WithParamInterface<MarginCase> {};

// The reach is measured between box faces. From the centre of a unit cube it extends 0.5 + 0.5 =
// 1: a gap of 0.49 puts the neighbour's face at 0.99, inside, and 0.51 puts it at 1.01, outside.
// Being out of reach on a single axis is enough to part the two.
TEST_P(MarginTest, NeighboursWithinHalfAUnitOnEveryAxisAreConnected) {
    engine::SceneObject& root = Make("Pair");
    Cube(root.GetTransform(), Vector3(0));
    // Adding the cube size of 1 turns the gap between faces into a distance between centres. A gap
    // of -1 gives 0, which lines the cubes up on that axis.
    Cube(root.GetTransform(), GetParam().gap + Vector3(1));
    DestructionBody& body = BodyOn(root);
    auto result = DestructionClusterization::Clusterize(body);
    EXPECT_EQ(result.size(), GetParam().connected ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Margins, MarginTest,
    ::testing::Values(MarginCase{"JustInsideOnX", {0.49f, -1, -1}, true},
                      MarginCase{"JustOutsideOnX", {0.51f, -1, -1}, false},
                      MarginCase{"DiagonallyInside", {0.49f, 0.49f, 0.49f}, true},
                      MarginCase{"OutsideOnOneAxis", {0.49f, 0.51f, 0.49f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Layouts regrouped both ways: by the search as it stands, and by one overlap query per
// piece as the search reaches it. The groups, their order and the order within each
// must be the same.
struct PiecePlacement {
    // Local to the root, like the turn, so that a layout's rootTurn swings all its pieces
    // together.
    Vector3 at;
    Vector3 size{1};
    Vector3 turn{0};  // degrees
    int layer = 0;
    bool trigger = false;
    std::optional<Vector3> second = std::nullopt;  // the centre of a second collider on the piece
};

struct LayoutCase {
    const char* name;
    std::vector<PiecePlacement> pieces = {};
    // Indices into `pieces`. Each must be below its size, since the test uses them unchecked.
    std::vector<size_t> broken = {};  // broken off before regrouping, without regrouping
    Vector3 rootTurn{0};
    std::vector<Vector3> loose = {};  // static cubes that are no pieces
};

// Pieces are listed row by row from the bottom left, which makes the index row × columns + column.
// ColumnOf counts on that order.
std::vector<PiecePlacement> GridOfCubes(int columns, int rows, float gap = 0) {
    std::vector<PiecePlacement> pieces;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            pieces.push_back({.at = {float(column) * (1 + gap), float(row) * (1 + gap), 0}});
    return pieces;
}

// The same columns and rows as the grid must be passed. ColumnOf(5, 12, 4) gives 5, 17, 29 and 41.
std::vector<size_t> ColumnOf(int column, int columns, int rows) {
    std::vector<size_t> out;
    for (int row = 0; row < rows; ++row) out.push_back(size_t(row * columns + column));
    return out;
}

// Duplicates are kept, so the two lists must not share an index: the piece would be broken twice.
std::vector<size_t> Joined(std::vector<size_t> a, const std::vector<size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each layout has to end up in at least two groups, which the test checks. In the first one, 47 =
// 3 × 12 + 11 is the top right corner of the 12 × 4 wall, broken in addition to column 5.
const LayoutCase LAYOUTS[] = {
    {.name = "WallWithABrokenColumnAndCorner",
     .pieces = GridOfCubes(12, 4),
     .broken = Joined(ColumnOf(5, 12, 4), {47})},
    {.name = "TurnedWall",
     .pieces = GridOfCubes(6, 3),
     .broken = Joined(ColumnOf(2, 6, 3), ColumnOf(3, 6, 3)),
     .rootTurn = Vector3(0, 30, 10)},
    {.name = "WallTurnedAQuarter",
     .pieces = GridOfCubes(6, 3),
     .broken = ColumnOf(3, 6, 3),
     .rootTurn = Vector3(0, 90, 0)},
    {.name = "PiecesAsFarApartAsTheMarginReaches",
     .pieces = GridOfCubes(5, 3, 0.5f),
     .broken = ColumnOf(2, 5, 3)},
    {.name = "UnevenTurnedPieces",
     .pieces = {{.at = {0, 0, 0}, .size = {2, 0.5f, 1}, .turn = {0, 0, 20}},
                {.at = {1.9f, 0.6f, 0}, .turn = {0, 45, 0}},
                {.at = {3.4f, 1.4f, 0.3f}, .size = {0.5f, 2, 0.5f}, .turn = {30, 0, 0}},
                {.at = {6, 0, 0}, .turn = {0, 0, 45}},
                {.at = {7.2f, 0.5f, 0.4f}, .size = {1.5f, 0.3f, 0.3f}, .turn = {10, 20, 30}},
                {.at = {-1.6f, 0, 0}, .size = {0.4f, 0.4f, 0.4f}}}},
    {.name = "PiecesOnOtherLayersAndATriggerPiece",
     .pieces = {{.at = {0, 0, 0}},
                {.at = {1, 0, 0}, .layer = 5},
                {.at = {2, 0, 0}, .trigger = true},
                {.at = {3, 0, 0}},
                {.at = {4, 0, 0}, .layer = IGNORE_RAYCAST_LAYER}}},
    {.name = "ASecondColliderReachingAnotherGroup",
     .pieces = {{.at = {0, 0, 0}, .second = Vector3(6, 0, 0)},
                {.at = {10, 0, 0}},
                {.at = {7, 0, 0}},
                {.at = {1, 0, 0}}}},
    {.name = "ALooseCubeBetweenTwoGroups",
     .pieces = {{.at = {0, 0, 0}}, {.at = {4, 0, 0}}},
     .loose = {{2, 0, 0}}},
};

using ObjectGroups = std::vector<std::vector<const engine::SceneObject*>>;

// The reference for LayoutTest: a breadth-first search with seeds in list order. Neighbours are
// queued in the order the overlap query returns them, so that order is part of what Clusterize has
// to match.
ObjectGroups GroupsByOneQueryPerPiece(const DestructionBody& body) {
    ObjectGroups groups;
    // Shared by all groups. Pieces are marked when queued and not when taken out, so one that
    // several neighbours touch is still queued once.
    std::set<const DestructionPiece*> reached;
    for (const auto& seed : body.pieces) {
        if (!reached.insert(seed.Get()).second)
            continue;
        groups.emplace_back();
        std::deque<DestructionPiece*> open{seed.Get()};
        while (!open.empty()) {
            DestructionPiece* piece = open.front();
            open.pop_front();
            groups.back().push_back(&piece->Owner());
            // Half the bounds grown by the margin, centred on the piece. For an unturned unit cube
            // this reaches 1 to each side.
            Vector3 half = piece->collider->GetBounds().extents +
                           Vector3(DestructionClusterization::CONTACT_MARGIN);
            for (engine::Collider* c :
                 engine::Physics::OverlapBox(piece->GetTransform().Position(), half)) {
                // The query is centred on the piece and so meets its own colliders too.
                if (&c->Owner() == &piece->Owner())
                    continue;
                DestructionPiece* neighbour = body.GetPiece(c->Owner());
                // Loose cubes are dropped here because they are no pieces of this body. With the
                // second collider at x = 6, the search from the piece at 7 meets that box, but its
                // owner at 0 was reached in the first group, so the two groups stay apart.
                if (neighbour && neighbour->body == &body && reached.insert(neighbour).second)
                    open.push_back(neighbour);
            }
        }
    }
    return groups;
}

class LayoutTest : public ClusterizationTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, RegroupingFindsTheGroupsOfOneQueryPerPiece) {
    const LayoutCase& layout = GetParam();
    engine::SceneObject& root = Make("Layout");
    root.GetTransform().SetRotation(engine::math::Euler(layout.rootTurn));
    std::vector<engine::SceneObject*> cubes;
    for (const PiecePlacement& piece : layout.pieces) {
        engine::SceneObject& cube =
            Make("Piece " + std::to_string(cubes.size()), &root.GetTransform());
        cube.SetLayer(piece.layer);
        cube.GetTransform().SetLocalPosition(piece.at);
        cube.GetTransform().SetLocalRotation(engine::math::Euler(piece.turn));
        auto& box = cube.AddComponent<engine::BoxCollider>();
        box.SetSize(piece.size);
        box.SetIsTrigger(piece.trigger);
        if (piece.second)
            cube.AddComponent<engine::BoxCollider>().SetCenter(*piece.second);
        cubes.push_back(&cube);
    }
    // These have no parent under the root, so the body does not list them as pieces, though
    // overlap queries can still meet them.
    for (const Vector3& at : layout.loose)
        Make("Loose").AddComponent<engine::BoxCollider>().GetTransform().SetPosition(at);
    DestructionBody& body = BodyOn(root);
    // Unlike the damage in BreakColumn, this leaves the remaining pieces in one body, so the whole
    // regrouping is left to the call below.
    for (size_t i : layout.broken) body.BreakPiece(Piece(*cubes[i]));
    // The reference search asks physics directly, so pending transform changes have to reach it
    // first.
    engine::Physics::SyncTransforms();

    // This has to come before Clusterize, which reorders the body's pieces and moves some to other
    // bodies. Afterwards the reference would see only the group that stayed.
    const ObjectGroups expected = GroupsByOneQueryPerPiece(body);
    std::vector<DestructionBody*> result = DestructionClusterization::Clusterize(body);
    ObjectGroups found;
    for (DestructionBody* b : result) {
        found.emplace_back();
        for (auto& piece : b->pieces) found.back().push_back(&piece->Owner());
    }
    EXPECT_EQ(found, expected);
    // A layout in one group would let a regrouping that never splits anything pass.
    EXPECT_GT(expected.size(), 1u) << "the layout falls apart";
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

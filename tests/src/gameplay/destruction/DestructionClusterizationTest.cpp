#include <gtest/gtest.h>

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
        for (int row = 0; row < rows; ++row)
            Piece(wall.At(column, row, columns)).Damage({999, {}, Vector3(0), Vector3(0)});
    }
    engine::SceneObject& Cube(engine::Transform& parent, const Vector3& position,
                              const char* name = "Cube") {
        engine::SceneObject& cube = Make(name, &parent);
        cube.GetTransform().SetPosition(position);
        cube.AddComponent<engine::BoxCollider>();
        return cube;
    }
    DestructionBody& BodyOn(engine::SceneObject& root) {
        auto& body = root.AddComponent<DestructionBody>();
        body.material = &material;
        Frames(1);
        return body;
    }
};

TEST_F(ClusterizationTest, ABodyWithoutPiecesIsReturnedAlone) {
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
    EXPECT_EQ(PieceObjects(body), (std::vector<const engine::SceneObject*>{
                                      cubes[0], cubes[2], cubes[4], cubes[3], cubes[1]}));
    EXPECT_EQ(body.GetPiece(*cubes[1]), &Piece(*cubes[1])) << "the lookup is rebuilt";
}

TEST_F(ClusterizationTest, AWallCutInTwoGivesAClusterWithTheSameLayerMaterialAndANewDamager) {
    Wall wall = ReadyWall({.columns = 9, .rows = 3, .layer = IGNORE_RAYCAST_LAYER});
    auto& damager = wall.root->AddComponent<RigidBodyUnitsDamager>();
    const Vector3 farCube = wall.At(8, 2, 9).GetTransform().Position();

    BreakColumn(wall, 4, 9, 3);
    ASSERT_EQ(wall.body->pieces.size(), 12u);
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(InBody(*wall.body, wall.At(column, 1, 9)));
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

    Frames(1);
    ASSERT_TRUE(cluster->Initialized());
    EXPECT_FALSE(cluster->CanBreak()) << "a new body is guarded too";
    EXPECT_FLOAT_EQ(cluster->GetRigidbody()->Mass(), 12 * 50);
    EXPECT_EQ(cluster->Owner().GetComponent<RigidBodyUnitsDamager>()->body, cluster->GetRigidbody())
        << "the new damager weighs its own body";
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

    auto result = DestructionClusterization::Clusterize(body);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], &body);
    using Objects = std::vector<const engine::SceneObject*>;
    EXPECT_EQ(PieceObjects(*result[0]), (Objects{&a1, &a2}));
    EXPECT_EQ(PieceObjects(*result[1]), (Objects{&c1, &c2})) << "c1 is listed before b1";
    EXPECT_EQ(PieceObjects(*result[2]), (Objects{&b1, &b2}));
}

struct AnchorCase {
    const char* name;
    bool anchorInFirstGroup;
    bool clusterKinematic;
};

class AnchorTest : public ClusterizationTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, AGroupWithAnAnchorIsKinematicAndOneWithoutFalls) {
    engine::SceneObject& root = Make("Two towers");
    engine::SceneObject& left = Cube(root.GetTransform(), {0, 0.5f, 0});
    engine::SceneObject& right = Cube(root.GetTransform(), {5, 0.5f, 0});
    (GetParam().anchorInFirstGroup ? left : right).AddComponent<DestructionBodyKinematic>();
    DestructionBody& body = BodyOn(root);
    ASSERT_TRUE(body.GetRigidbody()->IsKinematic());

    auto result = DestructionClusterization::Clusterize(body);
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[1]->GetRigidbody() != nullptr, GetParam().clusterKinematic)
        << "an anchor gives the new body its rigid body at once";
    Frames(1);
    EXPECT_EQ(result[1]->GetRigidbody()->IsKinematic(), GetParam().clusterKinematic);
    EXPECT_TRUE(body.GetRigidbody()->IsKinematic()) << "nothing makes a body non-kinematic";

    Seconds(0.5);
    EXPECT_FLOAT_EQ(left.GetTransform().Position().y, 0.5f);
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

TEST_P(MarginTest, NeighboursWithinHalfAUnitOnEveryAxisAreConnected) {
    engine::SceneObject& root = Make("Pair");
    Cube(root.GetTransform(), Vector3(0));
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

}  // namespace

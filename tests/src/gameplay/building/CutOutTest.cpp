/*
 * Checks cutting single bricks out of a built wall, by direct calls to CutOutBlock and through a
 * component that cuts a random one when Space is pressed. A cut removes the brick's 36 indices and
 * its block entry, leaves the vertices where they are, and returns a new object that shows the
 * brick. The fixture keeps the lists and blocks as first laid, so tests can name a brick by its
 * original number however far the current indices have shifted. The random tests seed the shared
 * generator before the key is pressed, since the seed decides the brick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BrickFixture.h"
#include "engine/input/Input.h"
#include "gameplay/building/BrickCutter.h"

using namespace Bowsiege;
using building_test::FaceDirection;
using building_test::Referenced;
using engine::Vector3;

namespace {

// A built 16-brick wall and a copy of its lists and blocks as first laid.
class CutOutTest : public building_test::BrickFixture {
protected:
    BuildingWall* wall = nullptr;
    std::vector<Vector3> laid;
    std::vector<uint32_t> laidTriangles;
    std::vector<BuildingBlock> laidBlocks;

    void SetUp() override {
        BrickFixture::SetUp();
        wall = &Wall(2.0f, 1.2f);
        wall->GetTransform().SetPosition({10, 0, 0});
        wall->Build();
        laid = wall->mesh->Vertices();
        laidTriangles = wall->mesh->Triangles();
        laidBlocks = wall->blocks;
    }
    // Whether the wall's triangles still use any vertex of the brick first laid as `brick`.
    bool Shows(int brick) const {
        // The vertex range comes from the snapshot, because the wall's current blocks renumber
        // after a cut; brick 5 means vertices 120 to 143 throughout.
        auto used = Referenced(wall->mesh->Triangles());
        auto first = uint32_t(laidBlocks[size_t(brick)].startVertex);
        for (uint32_t v = first; v < first + 24; ++v)
            if (used.count(v))
                return true;
        return false;
    }
    std::vector<engine::SceneObject*> Pieces() {
        std::vector<engine::SceneObject*> out;
        world.VisitLoaded(false, [&](engine::SceneObject& o) {
            if (o.Name() == "block")
                out.push_back(&o);
            return true;
        });
        return out;
    }
    // The piece's triangles as positions, to compare with the wall's own.
    static std::vector<Vector3> Corners(const std::vector<Vector3>& vertices,
                                        const uint32_t* triangles, size_t count) {
        // Reading through the indices gives positions in winding order, which stay comparable even
        // though a piece numbers its vertices from zero.
        std::vector<Vector3> out;
        for (size_t i = 0; i < count; ++i) out.push_back(vertices[triangles[i]]);
        return out;
    }
};

TEST_F(CutOutTest, TakesExactlyThatBrickOutOfTheWall) {
    ASSERT_NE(wall->CutOutBlock(5), nullptr);

    EXPECT_EQ(wall->mesh->Vertices(), laid);  // left in place, unreferenced
    // Sixteen bricks hold 576 indices and one cut takes 36, leaving 540.
    EXPECT_EQ(wall->mesh->Triangles().size(), 540u);
    for (int brick = 0; brick < 16; ++brick) EXPECT_EQ(Shows(brick), brick != 5) << brick;
    // The rest of the index list is unchanged, only closed up.
    std::vector<uint32_t> expected = laidTriangles;
    expected.erase(expected.begin() + 5 * 36, expected.begin() + 6 * 36);
    EXPECT_EQ(wall->mesh->Triangles(), expected);
    EXPECT_EQ(wall->filter->SharedMesh()->Triangles(), expected);

    ASSERT_EQ(wall->blocks.size(), 15u);
    for (size_t k = 0; k < 15; ++k) {
        // Entries past the cut move down by one: new block 5 is old block 6, still at vertex 144
        // but now at index 216 - 36 = 180.
        const BuildingBlock& before = laidBlocks[k < 5 ? k : k + 1];
        EXPECT_EQ(wall->blocks[k].startVertex, before.startVertex);
        EXPECT_EQ(wall->blocks[k].startTriangle, before.startTriangle - (k < 5 ? 0 : 36));
    }
}

TEST_F(CutOutTest, ShowsTheBrickAloneAtTheWorldOriginWithTheWallsMaterial) {
    engine::SceneObject* piece = wall->CutOutBlock(5);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Name(), "block");
    EXPECT_EQ(piece->GetTransform().Parent(), nullptr);
    EXPECT_EQ(piece->GetTransform().Position(), Vector3(0));
    EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->SharedMaterial(), stone);

    const engine::Mesh& mesh = *piece->GetComponent<engine::MeshFilter>()->SharedMesh();
    EXPECT_EQ(mesh.Vertices(), std::vector<Vector3>(laid.begin() + 120, laid.begin() + 144));
    std::vector<uint32_t> expected(laidTriangles.begin() + 180, laidTriangles.begin() + 216);
    // The piece owns only the wall's vertices 120 to 143, so its indices are counted from 120:
    // wall index 123 becomes 3.
    for (uint32_t& t : expected) t -= 120;
    EXPECT_EQ(mesh.Triangles(), expected);
    // Lit as the brick was in the wall.
    ASSERT_EQ(mesh.Normals().size(), 24u);
    for (size_t t = 0; t < 36; t += 3)
        EXPECT_NEAR(glm::distance(mesh.Normals()[expected[t]],
                                  FaceDirection(mesh.Vertices(), &expected[t])),
                    0, 1e-4f);
}

TEST_F(CutOutTest, TheLastBlockAndMissingOnesStay) {
    // Index 15 is a real brick but the last one, 16 is one past the end and -1 is below the range;
    // each is refused with null and changes nothing.
    for (int index : {15, 16, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(wall->CutOutBlock(index), nullptr);
        EXPECT_EQ(wall->blocks.size(), 16u);
        EXPECT_EQ(wall->mesh->Triangles(), laidTriangles);
    }
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(CutOutTest, BlocksLaidIntoAnotherMeshCutNothingFromThisOne) {
    // The blocks still hold starts into the old lists while the new mesh is empty, so their ranges
    // point at nothing there and the cut returns null.
    wall->mesh = &Make("Fresh").AddComponent<BuildingMesh>();
    EXPECT_EQ(wall->CutOutBlock(5), nullptr);
    EXPECT_EQ(wall->blocks.size(), 16u);
    EXPECT_TRUE(Pieces().empty());
}

// Later blocks' starts follow the closed-up index list, so each cut takes its own faces.
TEST_F(CutOutTest, CuttingALaterBrickAfterAnEarlierOneTakesThatBricksOwnFaces) {
    ASSERT_NE(wall->CutOutBlock(3), nullptr);
    engine::SceneObject* piece = wall->CutOutBlock(8);  // first laid as brick 9
    ASSERT_NE(piece, nullptr);
    for (int brick = 0; brick < 16; ++brick)
        EXPECT_EQ(Shows(brick), brick != 3 && brick != 9) << brick;
    EXPECT_EQ(wall->mesh->Triangles().size(), 14u * 36);
    const engine::Mesh& mesh = *piece->GetComponent<engine::MeshFilter>()->SharedMesh();
    // After the first cut this block starts at index 324 - 36 = 288, yet its corners must equal
    // those first laid at 324.
    EXPECT_EQ(Corners(mesh.Vertices(), mesh.Triangles().data(), 36),
              Corners(laid, &laidTriangles[9 * 36], 36));
}

TEST_F(CutOutTest, CuttingAnEarlierBrickAfterALaterOneStillShowsJustThatBrick) {
    ASSERT_NE(wall->CutOutBlock(9), nullptr);
    engine::SceneObject* piece = wall->CutOutBlock(8);
    ASSERT_NE(piece, nullptr);
    for (int brick = 0; brick < 16; ++brick)
        EXPECT_EQ(Shows(brick), brick != 8 && brick != 9) << brick;
    // Its vertex range now runs up to brick 10 and carries brick 9's unused vertices along.
    const engine::Mesh& mesh = *piece->GetComponent<engine::MeshFilter>()->SharedMesh();
    EXPECT_EQ(mesh.Vertices().size(), 48u);
    EXPECT_EQ(Corners(mesh.Vertices(), mesh.Triangles().data(), 36),
              Corners(laid, &laidTriangles[8 * 36], 36));
}

class BrickCutterTest : public CutOutTest {
protected:
    // The base fixture's world is constructed before this member, so the reference can be bound
    // here.
    engine::InputSystem& input = world.System<engine::InputSystem>();

    void SetUp() override {
        // The base set-up runs first because it creates the wall that the cutter is added to.
        CutOutTest::SetUp();
        wall->Owner().AddComponent<BrickCutter>();
    }
    // A seed whose first draw over the wall's blocks does (or does not) pick the last one.
    int SeedPicking(bool last) const {
        // Tries seeds from 1 until the first draw fits, and leaves the generator one draw further
        // on, so callers must seed again before use. The range has to match the wall's 16 blocks;
        // 15 is the last one, which a cut refuses.
        for (int seed = 1;; ++seed) {
            engine::Random::InitState(uint32_t(seed));
            bool picked = engine::Random::Range(0, 16) == 15;
            if (picked == last)
                return seed;
        }
    }
    void PressSpace() {
        input.KeyDown(engine::KeyCode::Space);
        Frames(1);
    }
};

TEST_F(BrickCutterTest, EachPressOfSpaceCutsTheRandomlyChosenBrick) {
    int seed = SeedPicking(false);
    engine::Random::InitState(uint32_t(seed));
    int chosen = engine::Random::Range(0, 16);
    // Seeding twice replays the draw: the test takes it once to learn the brick, then the key
    // press takes the same one. The number is also the brick's original one, as nothing has been
    // cut yet.
    engine::Random::InitState(uint32_t(seed));

    PressSpace();
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(wall->blocks.size(), 15u);
    EXPECT_FALSE(Shows(chosen));
    // Held down, the key does not cut again.
    Frames(5);
    EXPECT_EQ(Pieces().size(), 1u);

    // A frame has to see the key released before a second press counts as new. That press draws on
    // from the same seeded sequence, so the result repeats from run to run.
    input.KeyUp(engine::KeyCode::Space);
    Frames(1);
    PressSpace();
    EXPECT_EQ(Pieces().size(), 2u);
    EXPECT_EQ(wall->blocks.size(), 14u);
}

TEST_F(BrickCutterTest, OtherKeysAndThePickOfTheLastBrickLeaveTheWallWhole) {
    input.KeyDown(engine::KeyCode::Return);
    Frames(1);
    // Seeding comes after the Return frame, so the draw for Space is the first from this seed: it
    // picks 15, and the cut is refused.
    engine::Random::InitState(uint32_t(SeedPicking(true)));
    PressSpace();
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(wall->mesh->Triangles(), laidTriangles);
}

}  // namespace

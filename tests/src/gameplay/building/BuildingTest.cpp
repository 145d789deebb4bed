/*
 * Checks that building elements lay bricks as boxes of 24 vertices and 36 indices into a mesh
 * component, and that adding a Building to an object builds its listed elements at once. The tests
 * make a wall or a cylinder, trigger the build by adding the Building or by calling Build, then
 * read the element's blocks, its working lists and the mesh held by its filter. References and
 * settings must be in place before that trigger, because the build reads them there and then.
 */
#include <gtest/gtest.h>

#include "BrickFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace Bowsiege;
using building_test::FaceDirection;
using engine::Ref;
using engine::Vector3;

namespace {

class BuildingTest : public building_test::BrickFixture {};

TEST_F(BuildingTest, BuildsEveryElementInListOrderWhenItIsCreated) {
    BuildingWall& first = Wall(2.0f, 1.2f);
    BuildingWall& second = Wall(1.0f, 0.6f);
    // Both lay into the first's lists, so the order shows in where they start.
    second.mesh = first.mesh;
    Make("Castle").AddComponent<Building>(std::vector<Ref<BuildingElement>>{&first, &second});

    ASSERT_EQ(first.blocks.size(), 16u);
    ASSERT_EQ(second.blocks.size(), 4u);
    EXPECT_EQ(first.blocks.front().startVertex, 0);
    // Sixteen bricks of 24 vertices come first, so the second wall starts at 16 x 24 = 384; its
    // own 4 bricks bring the shown total to 480.
    EXPECT_EQ(second.blocks.front().startVertex, 384);
    EXPECT_EQ(second.filter->SharedMesh()->Vertices().size(), 480u);
}

TEST_F(BuildingTest, ShownMeshShadesEachFaceFlatWithOutwardNormals) {
    BuildingWall& wall = Wall(2.0f, 1.2f);
    wall.Build();
    const engine::Mesh& shown = *wall.filter->SharedMesh();
    ASSERT_EQ(shown.Vertices(), wall.mesh->Vertices());
    ASSERT_EQ(shown.Triangles(), wall.mesh->Triangles());
    ASSERT_EQ(shown.Normals().size(), shown.Vertices().size());
    const auto& v = shown.Vertices();
    const auto& t = shown.Triangles();
    for (const BuildingBlock& b : wall.blocks)
        for (int k = 0; k < 36; k += 3) {
            const uint32_t* tri = &t[size_t(b.startTriangle + k)];
            Vector3 face = FaceDirection(v, tri);
            Vector3 mid = (v[tri[0]] + v[tri[1]] + v[tri[2]]) / 3.0f;
            // A face direction says nothing about inside or outside, so that is judged by its sign
            // against the line from the brick's centre to the triangle's middle.
            EXPECT_GT(glm::dot(face, mid - b.bounds.center), 0);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(glm::distance(shown.Normals()[tri[c]], face), 0, 1e-4f);
        }
}

TEST_F(BuildingTest, AWholeWallIsOneDrawCall) {
    auto& camera = Make("Camera").AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition({5, 3, -15});
    auto& render = world.System<engine::RenderSystem>();
    // This frame is drawn before the wall exists and gives the number of draw calls to compare
    // against; the exact triangle total below also means that those earlier draws may add none.
    Frames(1);
    int sky = render.LastFrameStats().drawCalls;

    BuildingWall& wall = Wall(10.0f, 6.0f);  // 20 x 20 bricks
    Make("Castle").AddComponent<Building>(std::vector<Ref<BuildingElement>>{&wall});
    ASSERT_EQ(wall.blocks.size(), 400u);
    Frames(1);
    EXPECT_EQ(render.LastFrameStats().drawCalls, sky + 1);
    EXPECT_EQ(render.LastFrameStats().triangles, 400u * 12);
}

TEST_F(BuildingTest, ACopiedTemplateBuildsItsOwnBrickwork) {
    engine::SceneObject& source = world.CreateTemplate("Tower");
    auto& surface = source.AddComponent<CylinderSurface>();
    surface.radius = 1;
    surface.height = 0.6f;
    auto& pattern = source.AddComponent<BricksPattern>();
    auto& element = AddBuildingElement(source, surface, pattern, stone);
    source.AddComponent<Building>(std::vector<Ref<BuildingElement>>{&element});
    EXPECT_TRUE(element.blocks.empty());  // templates never wake

    engine::SceneObject& copy = world.Instantiate(source);
    auto* built = copy.GetComponent<BuildingElement>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->blocks.size(), 24u);
    // References inside the copy have to point at the copy's own components; one still aimed at
    // the template would fill the template's mesh, which the last check would notice.
    EXPECT_EQ(built->mesh.Get(), copy.GetComponent<BuildingMesh>());
    EXPECT_EQ(built->filter->SharedMesh()->Vertices().size(), 576u);
    EXPECT_EQ(copy.GetComponent<engine::MeshRenderer>()->SharedMaterial(), stone);
    EXPECT_TRUE(element.mesh->Vertices().empty());
}

TEST_F(BuildingTest, AnElementWithoutItsPartsSaysWhichIsMissing) {
    engine::LogCapture log;
    BuildingWall& wall = Wall(2.0f, 1.2f);
    // The pattern has to go before the Building is added, since adding it builds straight away.
    wall.pattern = nullptr;
    Make("Castle").AddComponent<Building>(std::vector<Ref<BuildingElement>>{&wall});
    EXPECT_TRUE(wall.blocks.empty());
    EXPECT_EQ(wall.filter->SharedMesh(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "BuildingElement on \"Wall\" has no pattern; nothing is built"));
}

}  // namespace

/*
 * Places renderers, lights, cameras and interface commands in a headless world, runs a frame and
 * reads what the render system gathered. Visible things end up in a camera pass as opaque or
 * transparent batches, whose instances and vertices lie in arrays shared by the whole frame, while
 * the statistics hold the totals. The scene is read during Frames, so a change shows only after
 * the next call, and the results must be fetched after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiDrawData.h"
#include "support/HeadlessWorld.h"

using namespace engine;

// The null backend draws nothing but the frame's draw list is built and
// counted all the same, which is what these tests read.
class FrameBuilding : public testing_support::HeadlessWorld {
protected:
    // The world belongs to the base class, which is constructed first, so it exists when this
    // reference is bound.
    RenderSystem& rs = world.System<RenderSystem>();
    Camera* camera = nullptr;

    // The camera sits at z = -10 and looks along +z, so a box at z = 5 is 15 units in front of it.
    void SetUp() override {
        camera = &Make("camera").AddComponent<Camera>();
        camera->GetTransform().SetPosition({0, 0, -10});
    }
    SceneObject& Box(Vector3 at, MaterialPtr material = nullptr) {
        SceneObject& o = CreatePrimitive(world, PrimitiveType::Box);
        // All boxes get the render system's own box mesh; sharing it is what allows them to batch.
        // Without a material argument they also keep the material the primitive came with.
        o.GetComponent<MeshFilter>()->SetSharedMesh(rs.PrimitiveMesh(PrimitiveType::Box));
        if (material)
            o.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        o.GetTransform().SetPosition(at);
        return o;
    }
    // at() throws if no camera produced a pass, instead of reading past the end. Call it again
    // after each frame.
    const CameraPass& Pass() { return rs.LastFrame().passes.at(0); }
};

TEST_F(FrameBuilding, BoxesSharingMeshAndMaterialBecomeOneInstancedBatch) {
    // Ten columns from x = -5 to 4 and five rows from y = 0 to 4, all within view. The integer
    // division i / 10 picks the row.
    for (int i = 0; i < 50; ++i) Box({float(i % 10) - 5, float(i / 10), 5});
    Frames(1);
    ASSERT_EQ(Pass().opaque.size(), 1u);
    EXPECT_EQ(Pass().opaque[0].count, 50u);
    EXPECT_EQ(rs.LastFrameStats().meshInstances, 50);
    EXPECT_EQ(rs.LastFrameStats().drawCalls, 2);  // the sky and the boxes
    // Each instance carries its own object's matrix.
    EXPECT_EQ(Vector3(rs.LastFrame().instances[0][3]), Vector3(-5, 0, 5));
}

TEST_F(FrameBuilding, WithoutInstancingEveryRendererIsItsOwnDrawCall) {
    for (int i = 0; i < 20; ++i) Box({0, 0, float(i)});
    rs.SetInstancing(false);
    Frames(1);
    EXPECT_EQ(Pass().opaque.size(), 20u);
    // Twenty boxes and the sky.
    EXPECT_EQ(rs.LastFrameStats().drawCalls, 21);
}

TEST_F(FrameBuilding, ThingsOutsideTheViewAreCulled) {
    Box({0, 0, 5});
    Box({0, 0, -20});   // behind the camera
    Box({500, 0, 5});   // far to the side
    Box({0, 0, 5000});  // beyond the far plane
    SceneObject& hidden = Box({0, 0, 6});
    // This box is in view, but its layer is masked out. It is not drawn, yet it is not counted as
    // culled either: the three counted below are those outside the view.
    hidden.SetLayer(5);
    camera->SetCullingMask(~(1u << 5));
    Frames(1);
    EXPECT_EQ(rs.LastFrameStats().meshInstances, 1);
    EXPECT_EQ(rs.LastFrameStats().culledRenderers, 3);
}

TEST_F(FrameBuilding, SwitchedOffOrDestroyedRenderersAreNotDrawn) {
    SceneObject& a = Box({0, 0, 5});
    SceneObject& b = Box({1, 0, 5});
    SceneObject& c = Box({2, 0, 5});
    // Three ways of going away: the object inactive, the renderer disabled, the object destroyed.
    // Only the first is undone below, so exactly one instance returns.
    a.SetActive(false);
    b.GetComponent<MeshRenderer>()->SetEnabled(false);
    world.Destroy(c);
    Frames(1);
    Frames(1);
    EXPECT_EQ(rs.LastFrameStats().meshInstances, 0);
    a.SetActive(true);
    Frames(1);
    EXPECT_EQ(rs.LastFrameStats().meshInstances, 1);
    EXPECT_TRUE(a.GetComponent<MeshRenderer>()->IsVisible());
}

TEST_F(FrameBuilding, MirroredObjectsBatchApartBecauseTheirWindingFlips) {
    Box({0, 0, 5});
    // A negative scale on one axis reverses the order of the triangle corners. The front face then
    // has to be chosen the other way round, which a single instanced call cannot do for part of
    // its instances.
    Box({1, 0, 5}).GetTransform().SetLocalScale({-1, 1, 1});
    Frames(1);
    ASSERT_EQ(Pass().opaque.size(), 2u);
    EXPECT_NE(Pass().opaque[0].mirrored, Pass().opaque[1].mirrored);
}

TEST_F(FrameBuilding, TransparentThingsDrawFarToNearAndSpritesOfOneTextureJoin) {
    // 4 × 4 pixels of four bytes make the 64 bytes.
    auto tex = std::make_shared<Texture>("dots", 4, 4, std::vector<uint8_t>(64, 255));
    Sprite dot("dot", tex);
    auto sprite = [&](float z) -> SpriteRenderer& {
        SceneObject& o = Make("dot");
        o.GetTransform().SetPosition({0, 0, z});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSprite(&dot);
        return s;
    };
    // Added out of order, so that the order found below can only come from sorting.
    sprite(1);
    sprite(9);
    sprite(5);
    Frames(1);
    ASSERT_EQ(Pass().transparent.size(), 1u);
    // Three quads of six indices each, on four vertices each. Vertices 0, 4 and 8 are therefore
    // the first corners of the three sprites in drawing order.
    EXPECT_EQ(Pass().transparent[0].count, 18u);
    const auto& v = rs.LastFrame().vertices;
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].position.z, 9);
    EXPECT_FLOAT_EQ(v[4].position.z, 5);
    EXPECT_FLOAT_EQ(v[8].position.z, 1);

    // A sorting order above the others draws last whatever its distance.
    SpriteRenderer& front = sprite(20);
    front.SetSortingOrder(1);
    // Without a sprite there is no texture, which keeps this renderer out of the others' batch and
    // makes it easy to recognise. At z = 20 it is the farthest and by distance alone would draw
    // first.
    front.SetSprite(nullptr);
    Frames(1);
    ASSERT_EQ(Pass().transparent.size(), 2u);
    EXPECT_EQ(Pass().transparent[1].texture, nullptr);
}

TEST_F(FrameBuilding, ASpriteIsItsPixelsOverPixelsPerUnitAndABillboardFacesTheCamera) {
    // Only the dimensions matter here, so the pixel data is left empty. At 100 pixels per unit,
    // 200 by 100 pixels become 2 by 1 units.
    auto tex = std::make_shared<Texture>("flag", 200, 100, std::vector<uint8_t>());
    Sprite flag("flag", tex, Vector4(0), 100);
    SceneObject& o = Make("flag");
    o.GetTransform().SetPosition({0, 0, 5});
    // Turned by 90 degrees the sprite would be edge-on to the camera, so the width measured below
    // proves that the billboard ignores the object's rotation.
    o.GetTransform().SetEulerAngles({0, 90, 0});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.SetSprite(&flag);
    EXPECT_EQ(s.Size(), Vector2(2, 1));
    s.SetBillboard(true);
    Frames(1);
    const auto& v = rs.LastFrame().vertices;
    ASSERT_EQ(v.size(), 4u);
    for (auto& p : v) EXPECT_FLOAT_EQ(p.position.z, 5);  // in the camera's plane, not turned away
    // Vertices 0 and 2 are opposite corners, so their x differs by the full width.
    EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, 2);
}

TEST_F(FrameBuilding, TrailsTakeTheAlphaOfTheirOwnMaterialAndDrawOneCallEach) {
    std::vector<TrailRenderer*> trails;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = Make("arrow");
        auto& t = o.AddComponent<TrailRenderer>();
        // One second is longer than the eleven frames run here, so no point expires before the
        // count.
        t.SetTime(1);
        trails.push_back(&t);
    }
    for (int f = 0; f < 10; ++f) {
        for (auto* t : trails) t->GetTransform().Translate({0.5f, 0, 0});
        Frames(1);
    }
    // GetMaterial gives each trail a material of its own: setting Alpha on one leaves the others
    // unchanged. Different materials also keep the trails in separate batches.
    trails[0]->GetMaterial().SetFloat("Alpha", 0.25f);
    trails[1]->GetMaterial().SetFloat("Alpha", 0.5f);
    trails[2]->GetMaterial().SetFloat("Alpha", 1.0f);
    Frames(1);
    ASSERT_EQ(Pass().transparent.size(), 3u);
    std::vector<float> alphas;
    for (auto& b : Pass().transparent) alphas.push_back(b.material->GetFloat("Alpha"));
    // Sorted because the test is about the values, not about which trail draws first.
    std::sort(alphas.begin(), alphas.end());
    EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_GE(trails[0]->PositionCount(), 10);
}

TEST_F(FrameBuilding, ParticlesOfOneSystemAreOneInstancedCall) {
    SceneObject& o = Make("fx");
    o.SetActive(false);
    o.GetTransform().SetPosition({0, 0, 5});
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.bursts = {{0, 200}};
    // The limit is above the burst, so none of the 200 particles is dropped.
    ps.maxParticles = 500;
    ps.startLifetime = 5;
    o.SetActive(true);  // plays on enable
    Frames(1);
    EXPECT_EQ(rs.LastFrameStats().particles, 200);
    ASSERT_EQ(Pass().transparent.size(), 1u);
    EXPECT_EQ(Pass().transparent[0].kind, BatchKind::Particles);
}

TEST_F(FrameBuilding, InterfaceCommandsOfTheSameStateJoin) {
    UiDrawData ui;
    // Adds four vertices, two triangles and the command that draws them. Indices count from the
    // start of the whole vertex list, hence the added base. The positions fall on one line, which
    // is enough since only the commands are examined.
    auto quad = [&](const Texture* t) {
        uint32_t base = uint32_t(ui.vertices.size());
        for (int i = 0; i < 4; ++i)
            ui.vertices.push_back({{float(i), float(i)}, {0, 0}, {1, 1, 1, 1}});
        uint32_t first = uint32_t(ui.indices.size());
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + k);
        ui.commands.push_back({t, false, first, 6});
    };
    Texture atlas("atlas", 1, 1, {});
    // Only neighbours may join. The first two quads share a state and merge into 12 indices; the
    // last has the same state but comes after the textured one, and joining across it would change
    // what lies on top.
    quad(nullptr);
    quad(nullptr);
    quad(&atlas);
    quad(nullptr);
    ui.commands.push_back({nullptr, false, 9999, 6});  // past the end: skipped, not read
    ui.indices.insert(ui.indices.end(), {0, 1, 99});   // names a vertex that is not there
    ui.commands.push_back({nullptr, false, uint32_t(ui.indices.size() - 3), 3});
    rs.SetUiDrawData(&ui);
    Frames(1);
    // All submitted commands are counted, four quads and the two bad ones, although only three
    // draws result.
    EXPECT_EQ(rs.LastFrameStats().uiCommands, 6);
    ASSERT_EQ(rs.LastFrame().uiDraws.size(), 3u);
    EXPECT_EQ(rs.LastFrame().uiDraws[0].indexCount, 12u);
    EXPECT_EQ(rs.LastFrame().uiDraws[2].indexCount, 6u);  // the bad triangle did not join it
    // The draw data is local to this test while the render system outlives it, so the pointer is
    // withdrawn before it dangles.
    rs.SetUiDrawData(nullptr);
}

TEST_F(FrameBuilding, TheBrightestDirectionalLightIsTheSunAndPointLightsAreKept) {
    // Both this light and the next keep the default directional type, so only intensity tells them
    // apart.
    auto& dim = Make("dim").AddComponent<Light>();
    dim.SetIntensity(0.5f);
    auto& sun = Make("sun").AddComponent<Light>();
    sun.SetIntensity(2);
    sun.GetTransform().SetForward({0, -1, 0});
    auto& lamp = Make("lamp").AddComponent<Light>();
    lamp.SetType(LightType::Point);
    lamp.SetRange(4);
    lamp.GetTransform().SetPosition({1, 2, 3});
    Frames(1);
    const FrameData& f = rs.LastFrame();
    ASSERT_TRUE(f.hasSun);
    EXPECT_NEAR(f.sun.direction.y, -1, 1e-5f);
    // White times an intensity of 2: the colour already includes the intensity.
    EXPECT_FLOAT_EQ(f.sun.color.x, 2);
    // Only the lamp is listed; the dimmer directional light does not turn up among the point
    // lights.
    ASSERT_EQ(f.pointLights.size(), 1u);
    EXPECT_EQ(f.pointLights[0].position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(f.pointLights[0].range, 4);
}

TEST_F(FrameBuilding, CamerasDrawInOrderOfDepth) {
    auto& overlay = Make("overlay").AddComponent<Camera>();
    overlay.SetDepth(5);
    // The clear modes differ, so they show below which camera each pass belongs to.
    overlay.SetClearFlags(CameraClearFlags::Depth);
    camera->SetDepth(1);
    Frames(1);
    ASSERT_EQ(rs.LastFrame().passes.size(), 2u);
    EXPECT_EQ(rs.LastFrame().passes[0].clear, ClearMode::Sky);
    EXPECT_EQ(rs.LastFrame().passes[1].clear, ClearMode::DepthOnly);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(FrameBuilding, AScreenshotWithoutAWindowFailsAndSaysWhy) {
    LogCapture log;
    Frames(1);
    // A frame has already been built, so the missing window is the only reason left, and the
    // message must name both the path and that reason.
    EXPECT_FALSE(rs.SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "No screenshot written to /tmp/never.png: the renderer runs without a window "
                     "(headless), so no frame was drawn"));
}

TEST_F(FrameBuilding, EachMaterialSlotDrawsItsOwnSubmeshAndTransparentOnesSortWithTheRest) {
    // A flag: a pole (submesh 0) and a cloth (submesh 1) in the side's colour, see-through.
    auto mesh = std::make_shared<Mesh>("Flag");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // Makes room for submesh 1 before triangles are assigned to it.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);
    SceneObject& flag = Make("flag");
    flag.GetTransform().SetPosition({0, 0, 5});
    flag.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto pole = std::make_shared<Material>("Wood");
    auto cloth = std::make_shared<Material>("Cloth");
    cloth->SetBlend(BlendMode::Transparent);
    // Materials pair with submeshes by position. One renderer thus feeds two lists, because the
    // cloth blends and the pole does not.
    flag.AddComponent<MeshRenderer>().SetSharedMaterials({pole, cloth});
    Frames(1);
    ASSERT_EQ(Pass().opaque.size(), 1u);
    EXPECT_EQ(Pass().opaque[0].submesh, 0);
    EXPECT_EQ(Pass().opaque[0].material, pole.get());
    ASSERT_EQ(Pass().transparent.size(), 1u);
    EXPECT_EQ(Pass().transparent[0].submesh, 1);
    EXPECT_EQ(Pass().transparent[0].material, cloth.get());
}

TEST_F(FrameBuilding, AHeadlessGameBuildsNoFrameUntilItIsWatchedAgain) {
    Box({0, 0, 5});
    rs.SetHeadless(true);
    EXPECT_FALSE(rs.BuildsFrames());
    // The world keeps stepping, but nothing is gathered, so the last frame is still the empty
    // initial one.
    Frames(3);
    EXPECT_EQ(rs.PresentedFrames(), 0);
    EXPECT_TRUE(rs.LastFrame().passes.empty());
    rs.SetHeadless(false);
    Frames(1);
    EXPECT_EQ(rs.PresentedFrames(), 1);
    // The box was added before headless mode began and is picked up without being registered
    // again.
    EXPECT_EQ(rs.LastFrameStats().meshInstances, 1);
}

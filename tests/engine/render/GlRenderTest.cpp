#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawData.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

}  // namespace

// A known scene drawn through GL (offscreen when there is no display) and
// read back: the sky gradient, a lit box, its shadow side and an interface quad.
class GlRender : public testing_support::HeadlessWorld {
protected:
    RenderSystem& rs = world.System<RenderSystem>();
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = 270;
        options.height = 480;
        options.hidden = true;
        options.vsync = false;
        if (!rs.OpenWindow(options))
            GTEST_SKIP() << "No OpenGL 3.3 context could be created here (see the log above); "
                            "the pixel checks need one";
    }
    void Draw() {
        Frames(1);
        ASSERT_TRUE(rs.ReadPixels(width, height, pixels));
        ASSERT_EQ(width, 270);
        ASSERT_EQ(height, 480);
    }
    // x, y from the top-left corner.
    Rgb At(int x, int y) const {
        const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
};

#define EXPECT_RGB_NEAR(actual, er, eg, eb, tolerance) \
    do {                                               \
        Rgb a_ = (actual);                             \
        EXPECT_NEAR(a_.r, er, tolerance) << "red";     \
        EXPECT_NEAR(a_.g, eg, tolerance) << "green";   \
        EXPECT_NEAR(a_.b, eb, tolerance) << "blue";    \
    } while (0)

TEST_F(GlRender, DrawsSkyLitBoxShadowSideAndInterfaceWhereTheyBelong) {
    auto& camera = Make("camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.SetFieldOfView(30);
    auto& sun = Make("sun").AddComponent<Light>();
    sun.GetTransform().SetForward({0, 0, 1});  // shining from the camera into the scene
    SceneObject& box = CreatePrimitive(world, PrimitiveType::Box);
    auto material = std::make_shared<Material>("red");
    material->SetMainColor(colors::Hex("#E0483D"));
    box.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Shader::SetGlobalVector("_ShadowColor", {0.5f, 0.5f, 1, 0});

    UiDrawData ui;
    for (Vector2 p : {Vector2(10, 10), Vector2(60, 10), Vector2(60, 60), Vector2(10, 60)})
        ui.vertices.push_back({p, {0, 0}, {0, 1, 0, 1}});
    ui.indices = {0, 1, 2, 0, 2, 3};
    ui.commands.push_back({nullptr, false, 0, 6});
    rs.SetUiDrawData(&ui);

    Draw();
    // The sky runs from #8FD3FF at the top to #E6F6FF at the bottom.
    EXPECT_RGB_NEAR(At(135, 0), 0x8F, 0xD3, 0xFF, 2);
    EXPECT_RGB_NEAR(At(135, 479), 0xE6, 0xF6, 0xFF, 2);
    // The face towards the sun shows its own colour unchanged.
    EXPECT_RGB_NEAR(At(135, 240), 0xE0, 0x48, 0x3D, 2);
    // The interface quad covers its square in the top-left corner.
    EXPECT_RGB_NEAR(At(35, 35), 0, 255, 0, 1);
    float t = (480 - 35.5f) / 480;  // beside it, the sky's gradient at that height
    EXPECT_RGB_NEAR(At(80, 35), math::Lerp(0xE6, 0x8F, t), math::Lerp(0xF6, 0xD3, t), 0xFF, 2);
    EXPECT_EQ(rs.Backend().DrawCallsIssued(), rs.LastFrameStats().drawCalls);

    // With the sun behind the box its front is the shadow side: tinted, not grey.
    sun.GetTransform().SetForward({0, 0, -1});
    material->SetMainColor(colors::WHITE);
    Draw();
    EXPECT_RGB_NEAR(At(135, 240), 188, 188, 255, 2);  // linear 0.5 in gamma space is 188

    // A material's own shadow colour (a unit fading as it dies) wins over the scene's.
    material->SetColor("_ShadowColor", {0.5f, 0, 0, 1});
    Draw();
    EXPECT_RGB_NEAR(At(135, 240), 128, 0, 0, 2);  // a colour goes to linear and back
    rs.SetUiDrawData(nullptr);
}

// Without an interface nothing else resets the culling the world's pass left on:
// the sky must still repaint the whole screen, or a moving box leaves copies behind.
TEST_F(GlRender, TheSkyRepaintsWhereAMovedBoxWasWithoutAnInterface) {
    auto& camera = Make("camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.SetFieldOfView(30);
    Make("sun").AddComponent<Light>().GetTransform().SetForward({0, 0, 1});
    SceneObject& box = CreatePrimitive(world, PrimitiveType::Box);
    auto material = std::make_shared<Material>("red");
    material->SetMainColor(colors::Hex("#E0483D"));
    box.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Draw();
    Draw();
    ASSERT_LT(At(135, 240).b, 0xF0) << "the box is drawn in the middle at first";
    box.GetTransform().SetPosition({100, 0, 0});
    Draw();
    float t = (480 - 240.5f) / 480;
    EXPECT_RGB_NEAR(At(135, 240), math::Lerp(0xE6, 0x8F, t), math::Lerp(0xF6, 0xD3, t), 0xFF, 2);
}

TEST_F(GlRender, WritesTheLastFrameAsAPng) {
    Make("camera").AddComponent<Camera>().GetTransform().SetPosition({0, 0, -10});
    Frames(2);
    std::string path = testing::TempDir() + "render_test_shot.png";
    ASSERT_TRUE(rs.SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(path.c_str());
}

// Mirroring flips the winding and a squashed box's normals must stay
// perpendicular to its faces: either mistake shows as a wrong or missing face.
TEST_F(GlRender, MirroredAndSquashedBoxesAreLitLikePlainOnes) {
    auto& camera = Make("camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.SetFieldOfView(30);
    auto& sun = Make("sun").AddComponent<Light>();
    sun.GetTransform().SetForward(glm::normalize(Vector3(0.3f, -0.2f, 1)));
    SceneObject& box = CreatePrimitive(world, PrimitiveType::Box);
    box.GetTransform().SetEulerAngles({0, 30, 0});
    Draw();
    Rgb plain = At(135, 240);
    for (Vector3 scale : {Vector3(-1, 1, 1), Vector3(1, 1, -1), Vector3(1.5f, 0.5f, 1)}) {
        box.GetTransform().SetLocalScale(scale);
        Draw();
        Rgb c = At(135, 240);
        EXPECT_NEAR(c.r, plain.r, 3) << scale.x << " " << scale.y << " " << scale.z;
        EXPECT_NEAR(c.b, plain.b, 3) << scale.x << " " << scale.y << " " << scale.z;
    }
}

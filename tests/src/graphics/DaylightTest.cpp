#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "graphics/Daylight.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

struct DaylightRgb {
    int r, g, b;
};

DaylightRgb DaylightBytes(const Color& c) {
    return {int(c.x * 255 + 0.5f), int(c.y * 255 + 0.5f), int(c.z * 255 + 0.5f)};
}

// As the shader blends: in linear space.
DaylightRgb DaylightBlend(const Color& from, const Color& to, float t) {
    return DaylightBytes(colors::LinearToGamma(
        glm::mix(colors::GammaToLinear(from), colors::GammaToLinear(to), t)));
}

}  // namespace

// The battle's ground under the daylight, drawn through GL as the battle camera
// sees it (from about 75 away, tilted down) and read back.
class DaylightOnGround : public testing_support::HeadlessWorld {
protected:
    static constexpr int WIDTH = 270, HEIGHT = 480;
    static constexpr float CAMERA_DISTANCE = 75;
    RenderSystem& rs = world.System<RenderSystem>();
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.hidden = true;
        options.vsync = false;
        if (!rs.OpenWindow(options))
            GTEST_SKIP() << "No OpenGL 3.3 context could be created here (see the log above); "
                            "the pixel checks need one";
        Bowsiege::AddDaylight(world);
        SceneObject& eye = Make("camera");
        eye.GetTransform().SetPosition({0, 20, -CAMERA_DISTANCE});
        eye.GetTransform().SetRotation(math::Euler({12, 0, 0}));
        camera = &eye.AddComponent<Camera>();
        camera->SetFieldOfView(50);
        camera->SetFarClipPlane(1000);
    }

    // A block of ground: its front faces the camera at z = `front`, its top is
    // level with y = 0 and 14 deep, as the battle's strip.
    Material& Ground(float front) {
        SceneObject& block = CreatePrimitive(world, PrimitiveType::Box);
        block.GetTransform().SetPosition({0, -15, front + 7});
        block.GetTransform().SetLocalScale({400, 30, 14});
        auto material = std::make_shared<Material>("ground");
        block.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        return *material;
    }

    DaylightRgb At(const Vector3& point) {
        Vector3 s = camera->WorldToScreenPoint(point);
        int x = int(s.x), y = HEIGHT - 1 - int(s.y);
        EXPECT_TRUE(x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) << s.x << ", " << s.y;
        const uint8_t* p = pixels.data() + (size_t(y) * WIDTH + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }

    void Draw() {
        Frames(1);
        int w = 0, h = 0;
        ASSERT_TRUE(rs.ReadPixels(w, h, pixels));
        ASSERT_EQ(w, WIDTH);
        ASSERT_EQ(h, HEIGHT);
    }
};

#define EXPECT_DAYLIGHT_NEAR(actual, expected, tolerance, what)  \
    do {                                                         \
        DaylightRgb a_ = (actual), e_ = (expected);              \
        EXPECT_NEAR(a_.r, e_.r, tolerance) << what << ": red";   \
        EXPECT_NEAR(a_.g, e_.g, tolerance) << what << ": green"; \
        EXPECT_NEAR(a_.b, e_.b, tolerance) << what << ": blue";  \
    } while (0)

// Near ground reads in its own colours: the top and the front, each lit at an
// angle from the upper left, within a small tolerance of the colour the content
// gives, neither washed out by the rim nor greyed by the haze.
TEST_F(DaylightOnGround, NearGrassAndEarthShowTheirOwnColoursOnTopAndFront) {
    Material& ground = Ground(-7);
    for (const char* colour : {"#7BC86C", "#A9784F", "#C9C2B4"}) {
        ground.SetMainColor(colors::Hex(colour));
        Draw();
        EXPECT_DAYLIGHT_NEAR(At({0, 0, 0}), DaylightBytes(colors::Hex(colour)), 16, colour << " top");
        EXPECT_DAYLIGHT_NEAR(At({0, -3, -7}), DaylightBytes(colors::Hex(colour)), 14, colour << " front");
        EXPECT_DAYLIGHT_NEAR(At({0, -20, -7}), DaylightBytes(colors::Hex(colour)), 14,
                             colour << " front, deep down");
    }
}

// Ground beyond the haze's depth melts into the haze colour by the haze's strength.
TEST_F(DaylightOnGround, FarLowGroundFadesIntoTheHaze) {
    const Bowsiege::DaylightLook look;
    const float front = look.hazeDepth + 50 - CAMERA_DISTANCE;
    Ground(front).SetMainColor(colors::Hex("#A9784F"));
    Draw();
    EXPECT_DAYLIGHT_NEAR(At({0, -20, front}), DaylightBlend(colors::Hex("#A9784F"), look.hazeColor, look.hazeStrength),
                         16, "far earth");
}

/*
 * Checks that lighting values reach the shader globals, that a camera is switched to a depth
 * texture alone, and that a flickering light keeps to its range. The pattern is to set fields on a
 * component, run a frame and read the outcome, since the components do their work as frames run.
 * The globals are read in two ways, through the static Shader getters and through the render
 * system's own table. The lighting tests use the fixture's world, while the others build one each.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "graphics/CameraRenderDepth.h"
#include "graphics/LightFlicker.h"
#include "graphics/SceneLighting.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Bowsiege::CameraRenderDepth;
using Bowsiege::LightFlicker;
using Bowsiege::SceneLighting;

// Gives every field a value of its own, so a value that lands under the wrong global name is
// noticed.
class SceneLightingGlobals : public testing_support::HeadlessWorld {
protected:
    // Both references are bound while the fixture is being constructed, which works because the
    // base class and its world are complete by then.
    SceneLighting& lighting = Make("lighting").AddComponent<SceneLighting>();
    ShaderParameters& globals = world.System<RenderSystem>().Globals();

    void SetUp() override {
        // The alpha is 1 on purpose: the tests expect it to reach the shaders as 0.
        lighting.shadowColor = {0.4f, 0.45f, 0.7f, 1};
        lighting.environmentColor = {0.9f, 0.8f, 0.6f, 1};
        lighting.fogColor = {0.9f, 0.96f, 1, 1};
        lighting.fogHeight = 3;
        lighting.fogGradation = 8;
        lighting.fogStart = 30;
        lighting.fogDepth = 120;
    }
};

TEST_F(SceneLightingGlobals, EveryValueReachesItsGlobalEachFrame) {
    Frames(1);
    EXPECT_EQ(Shader::GetGlobalVector("_ShadowColor"), Vector4(0.4f, 0.45f, 0.7f, 0));
    EXPECT_EQ(Shader::GetGlobalColor("_RimColor"), lighting.environmentColor);
    EXPECT_EQ(Shader::GetGlobalColor("_FogColor"), lighting.fogColor);
    EXPECT_EQ(Shader::GetGlobalFloat("_FogHeight"), 3);
    EXPECT_EQ(Shader::GetGlobalFloat("_FogGradation"), 8);
    EXPECT_EQ(Shader::GetGlobalFloat("_FogStart"), 30);
    EXPECT_EQ(Shader::GetGlobalFloat("_FogDepth"), 120);
}

TEST_F(SceneLightingGlobals, AShadowColourWithAlphaOneArrivesInShadersWithAlphaZero) {
    Frames(1);
    const ShaderParameter* shadow = globals.Find("_ShadowColor");
    // Find() gives a pointer, so a missing global has to stop the test before it is dereferenced.
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->ShaderValue().w, 0);
    // As a vector it skips the colour-space conversion that the two colours get.
    EXPECT_EQ(shadow->kind, ShaderParameterKind::Vector);
    // Being a vector, it arrives unconverted: 0.4 stays 0.4, whereas the rim colour below goes
    // from gamma to linear.
    EXPECT_EQ(shadow->ShaderValue(), Vector4(0.4f, 0.45f, 0.7f, 0));
    EXPECT_EQ(globals.Find("_RimColor")->kind, ShaderParameterKind::Color);
    EXPECT_EQ(globals.Find("_FogColor")->kind, ShaderParameterKind::Color);
    EXPECT_EQ(globals.Find("_RimColor")->ShaderValue(),
              colors::GammaToLinear(lighting.environmentColor));
    EXPECT_EQ(globals.Find("_FogHeight")->kind, ShaderParameterKind::Float);
}

TEST_F(SceneLightingGlobals, AChangeWhileRunningTakesEffectInTheNextFrame) {
    Frames(1);
    lighting.fogDepth = 40;
    lighting.shadowColor = {1, 0, 0, 1};
    // Still the old 120: assigning a field does not touch the global, the next frame does.
    EXPECT_EQ(Shader::GetGlobalFloat("_FogDepth"), 120);
    Frames(1);
    EXPECT_EQ(Shader::GetGlobalFloat("_FogDepth"), 40);
    EXPECT_EQ(Shader::GetGlobalVector("_ShadowColor"), Vector4(1, 0, 0, 0));
}

TEST_F(SceneLightingGlobals, TheGlobalsAreWhatTheFrameHandsTheShaders) {
    Frames(1);
    // Compares addresses: the frame refers to the render system's table itself and holds no copy.
    EXPECT_EQ(world.System<RenderSystem>().LastFrame().globals, &globals);
}

TEST(CameraRenderDepthTest, TheCameraOnItsObjectRendersADepthTextureOnly) {
    World world;
    SceneObject& o = world.CreateObject("camera");
    auto& camera = o.AddComponent<Camera>();
    // Starts from other modes, so the check below proves that the component replaces them and does
    // not merely add Depth.
    camera.SetDepthTextureMode(DepthTextureMode::DepthNormals | DepthTextureMode::MotionVectors);
    o.AddComponent<CameraRenderDepth>();
    // Read before any frame has run, so the mode must already be set when the component is added.
    EXPECT_EQ(camera.GetDepthTextureMode(), DepthTextureMode::Depth);
    world.RunFrames(1);
    EXPECT_EQ(world.System<RenderSystem>().LastFrameStats().depthTextures, 1);
}

TEST(CameraRenderDepthTest, WithoutACameraNothingHappens) {
    World world;
    SceneObject& o = world.CreateObject("empty");
    EXPECT_NO_THROW(o.AddComponent<CameraRenderDepth>());
    world.RunFrames(1);
    EXPECT_EQ(world.System<RenderSystem>().LastFrameStats().depthTextures, 0);
}

// Limits of the intensity, both inclusive; they may be equal.
struct FlickerCase {
    float min, max;
};

class Flicker : public ::testing::TestWithParam<FlickerCase> {};

TEST_P(Flicker, TheIntensityStaysInItsRangeAndChangesEveryFrame) {
    World world;
    auto& light = world.CreateObject("lamp").AddComponent<Light>();
    light.SetType(LightType::Point);
    auto& flicker = world.CreateObject("flicker").AddComponent<LightFlicker>();
    flicker.minIntensity = GetParam().min;
    flicker.maxIntensity = GetParam().max;
    flicker.light = &light;
    std::vector<float> seen;
    // Samples one intensity per frame, as a new value is expected with each.
    for (int i = 0; i < 50; ++i) {
        world.RunFrames(1);
        seen.push_back(light.Intensity());
        EXPECT_GE(light.Intensity(), GetParam().min);
        EXPECT_LE(light.Intensity(), GetParam().max);
    }
    // std::unique drops only neighbouring duplicates, so equal values must be brought together
    // first. The order of the frames is lost, but only the number of distinct values matters.
    std::sort(seen.begin(), seen.end());
    size_t distinct = size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
    // With equal limits, as in the 2.5 to 2.5 case, there is one possible value, and it has to be
    // met exactly.
    if (GetParam().min == GetParam().max) {
        EXPECT_EQ(distinct, 1u);
        EXPECT_EQ(seen[0], GetParam().min);
    } else {
        // At least 41 distinct values out of 50 leaves room for a few chance repeats.
        EXPECT_GT(distinct, 40u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, Flicker,
                         ::testing::Values(FlickerCase{2, 3}, FlickerCase{0.5f, 4},
                                           FlickerCase{2.5f, 2.5f}));

TEST(LightFlickerTest, DefaultsAreTwoToThreeAndAMissingLightIsSkipped) {
    World world;
    auto& flicker = world.CreateObject("flicker").AddComponent<LightFlicker>();
    EXPECT_EQ(flicker.minIntensity, 2);
    EXPECT_EQ(flicker.maxIntensity, 3);
    // No light has been assigned yet, so these frames run with the reference empty.
    EXPECT_NO_THROW(world.RunFrames(2));
    auto& light = world.CreateObject("lamp").AddComponent<Light>();
    flicker.light = &light;
    // The flicker still refers to the lamp when it is destroyed, and the following frames must
    // cope with that. The local reference is not used again.
    world.Destroy(light.Owner());
    EXPECT_NO_THROW(world.RunFrames(2));
}

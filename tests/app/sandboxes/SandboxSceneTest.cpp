#include <gtest/gtest.h>

#include "app/Sandboxes.h"
#include "app/sandboxes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "src/framework/debug/DebugMenu.h"
#include "src/framework/input/Joystick.h"
#include "src/graphics/LightFlicker.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;

// The sandbox scene on the null renderer, a second into its life.
class SandboxSceneTest : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        world.System<RenderSystem>().SetScreenSize(540, 960);
        world.System<InputSystem>().SetScreenSize(540, 960);
        const bowsiege::Sandbox* sandbox = bowsiege::Sandboxes::Find("sandbox");
        ASSERT_NE(sandbox, nullptr);
        world.RegisterScene(0, "sandbox", sandbox->build);
        world.LoadSceneNow(0);
        Frames(60);
    }
    RectTransform& Named(const char* name) {
        for (auto* rt : world.FindObjectsOfType<RectTransform>(true))
            if (rt->Owner().Name() == name)
                return *rt;
        throw std::runtime_error(std::string("no ") + name);
    }
};

TEST_F(SandboxSceneTest, ShowsPrimitivesUnderTwoLightsOneOfThemFlickering) {
    EXPECT_EQ(world.FindObjectsOfType<MeshRenderer>().size(), 6u);
    EXPECT_EQ(world.FindObjectsOfType<Light>().size(), 2u);
    auto* flicker = world.FindObjectOfType<Bowsiege::LightFlicker>();
    ASSERT_NE(flicker, nullptr);
    EXPECT_GE(flicker->light->Intensity(), 2.0f);
    EXPECT_LE(flicker->light->Intensity(), 3.0f);
}

TEST_F(SandboxSceneTest, DemoFingerShowsTheFloatingJoystickAndRollsTheBall) {
    RectTransform& base = Named("Background");
    EXPECT_TRUE(base.Owner().ActiveInHierarchy());
    EXPECT_NE(Named("Handle").AnchoredPosition(), Vector2(0)) << "the knob is off centre";
    SceneObject* ball = nullptr;
    for (auto* r : world.FindObjectsOfType<MeshRenderer>())
        if (r->Owner().Name() == "Ball")
            ball = &r->Owner();
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(ball->GetTransform().Position().x, 0.01f);
}

TEST_F(SandboxSceneTest, DebugMenuHangsInTheTopLeftAndItsButtonsWork) {
    auto* menu = world.FindObjectOfType<Vantrel::DebugMenu>();
    ASSERT_NE(menu, nullptr);
    auto* column = menu->MethodsGroup()->GetComponent<RectTransform>();
    EXPECT_EQ(column->Size(), Vector2(200, 135));
    // Half-size screen: the column's first button is 15 + 17.5 below the top, 15 + 50 in.
    auto* flicker = world.FindObjectOfType<Bowsiege::LightFlicker>();
    ASSERT_TRUE(flicker->Enabled());
    InputSystem& input = world.System<InputSystem>();
    Vector2 firstButton(65, 960 - 15 - 17.5f - 7.5f);
    input.PointerDown(0, firstButton);
    Frames(1);
    input.PointerUp(0, firstButton);
    Frames(1);
    EXPECT_FALSE(flicker->Enabled());
}

TEST_F(SandboxSceneTest, InterfaceReachesTheRenderer) {
    const auto& render = world.System<RenderSystem>();
    EXPECT_EQ(render.LastFrame().ui, &world.System<UiSystem>().DrawData());
    EXPECT_GT(render.LastFrameStats().uiCommands, 0);
    EXPECT_LE(render.LastFrameStats().uiCommands, 4);
}

}  // namespace

/*
 * Runs the general sandbox for a second and checks that its parts work together: lights, joystick,
 * ball, debug menu and the interface drawn on top. A demo finger built into the scene is enough
 * for the first tests; the later ones press and drag through InputSystem, with a frame after each
 * step so that the interface sees it. Rendering and input are given the same screen size, as
 * pointer positions are in its pixels.
 */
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
        // Sixty frames make the second in which the demo finger pushes the joystick and the ball
        // starts to roll.
        Frames(60);
    }
    // Returns the first object of that name. It throws when there is none, which fails the test
    // and spares callers a null check.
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
    // The flicker changes the brightness all the time, so only its range, 2 to 3, can be checked
    // and not a value.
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

// A drag by the base's radius (160 of 1080 units across) puts the knob on its
// edge, on the default window and on a small one.
TEST_F(SandboxSceneTest, TheJoystickDeflectsFullyWhenTheFingerMovesByTheBasesRadius) {
    RectTransform& knob = Named("Handle");
    InputSystem& input = world.System<InputSystem>();
    struct Case {
        int width, height;
        float drag;  // share of the base's radius
        float knobX;
    };
    // Half the radius moves the knob half way, to 80, and three times the radius still stops at
    // the edge, at 160. The expected values are in interface units and so are the same for both
    // screen sizes.
    const Case cases[] = {
        {540, 960, 1, 160}, {540, 960, 0.5f, 80}, {540, 960, 3, 160},
        {320, 480, 1, 160}, {320, 480, 0.5f, 80},
    };
    for (const Case& c : cases) {
        // Both systems must change together, or the finger's pixels would be scaled for a
        // different screen than the one the joystick is laid out on.
        world.System<RenderSystem>().SetScreenSize(c.width, c.height);
        input.SetScreenSize(c.width, c.height);
        Frames(1);
        // The interface is 1080 units wide on any screen, so the radius is 80 pixels at a width of
        // 540 and about 47 at 320.
        const float radiusPixels = 160.0f * float(c.width) / 1080;
        const Vector2 start(float(c.width) * 0.5f, float(c.height) * 0.3f);
        input.PointerDown(0, start);
        Frames(1);
        // The drag, and the joystick's input, begin once past the drag threshold.
        const Vector2 begun = start + Vector2(12, 0);
        input.PointerMove(0, begun);
        Frames(1);
        // Measured from where the drag began, not from the first touch: at 540 wide a full drag
        // ends 12 + 80 = 92 pixels from the touch, and the knob still stands at exactly 160.
        input.PointerMove(0, begun + Vector2(radiusPixels * c.drag, 0));
        Frames(1);
        EXPECT_NEAR(knob.AnchoredPosition().x, c.knobX, 0.5f) << c.width << " x" << c.drag;
        EXPECT_NEAR(knob.AnchoredPosition().y, 0, 0.01f);
        // Lifts the finger so that the next case starts a new drag under its own screen size.
        input.PointerUp(0, start);
        Frames(1);
    }
}

TEST_F(SandboxSceneTest, DebugMenuHangsInTheTopLeftAndItsButtonsWork) {
    auto* menu = world.FindObjectOfType<Vantrel::DebugMenu>();
    ASSERT_NE(menu, nullptr);
    auto* column = menu->MethodsGroup()->GetComponent<RectTransform>();
    // The height adds up to 432 + 96 + 48 = 576 units: three rows of 144, one of 96 and three gaps
    // of 16.
    EXPECT_EQ(column->Size(), Vector2(540, 3 * 144 + 96 + 3 * 16));
    // Half-size screen: the column's first button is 15 + 48 + 8 below the top, 15 in.
    auto* flicker = world.FindObjectOfType<Bowsiege::LightFlicker>();
    // The button is expected to switch the flicker off, so the click proves something only if it
    // was on before.
    ASSERT_TRUE(flicker->Enabled());
    InputSystem& input = world.System<InputSystem>();
    // The 36 goes on to the middle of the button, a quarter of its 144 units at half size. As y
    // counts upwards from the bottom, the press lands at 960 - 107 = 853.
    Vector2 firstButton(150, 960 - 15 - 48 - 8 - 36);
    input.PointerDown(0, firstButton);
    Frames(1);
    input.PointerUp(0, firstButton);
    Frames(1);
    EXPECT_FALSE(flicker->Enabled());
}

TEST_F(SandboxSceneTest, InterfaceReachesTheRenderer) {
    const auto& render = world.System<RenderSystem>();
    // Compares addresses: the frame must point at the interface system's own draw data.
    EXPECT_EQ(render.LastFrame().ui, &world.System<UiSystem>().DrawData());
    EXPECT_GT(render.LastFrameStats().uiCommands, 0);
    // The upper limit guards the batching: the whole interface has to fit in four draw commands or
    // fewer.
    EXPECT_LE(render.LastFrameStats().uiCommands, 4);
}

}  // namespace

/*
 * Feeds hand-made SDL events, or direct key and pointer calls, into the input system and then runs
 * frames to see what the polling functions report. Input sent before a frame shows up in that
 * frame, and the down and up states last for one frame only. Mouse and fingers are both tracked as
 * pointers, with positions measured from the bottom left of a 1080 by 1920 screen.
 */
#include <SDL_events.h>
#include <SDL_touch.h>

#include "engine/input/Input.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class InputTest : public testing_support::HeadlessWorld {
protected:
    InputSystem& input = world.System<InputSystem>();

    // The expected pixel positions below depend on this size, since y is flipped by the height and
    // finger positions are scaled by both sides.
    void SetUp() override { input.SetScreenSize(1080, 1920); }

    void Send(SDL_Event e) { input.HandleEvent(e); }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // The last argument names the source device; passing SDL_TOUCH_MOUSEID marks a mouse event
    // that SDL derived from a touch.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // SDL gives finger positions as fractions of the window with y going down, unlike the mouse's
    // pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(InputTest, KeyGoesDownForOneFrameAndStaysHeldUntilReleased) {
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE, true));  // the keyboard's auto-repeat
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Send(Key(SDL_KEYUP, SDLK_SPACE));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, KeyTappedBetweenTwoFramesStillCountsAsDown) {
    // Both calls come before the frame, so down and up are reported together while the key no
    // longer counts as held.
    input.KeyDown(KeyCode::Escape);
    input.KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, MouseIsOneFingerWithScreenCoordinatesFromTheBottom) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1820));
    Frames(1);
    ASSERT_NE(input.FindPointer(MOUSE_POINTER_ID), nullptr);
    // SDL counts y from the top: 1920 - 1820 = 100.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 100));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 160;
    move.motion.y = 1800;
    Send(move);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // x moves 160 - 100 = 60; y goes from 100 to 1920 - 1800 = 120, so moving up is positive.
    EXPECT_EQ(input.FindPointer(MOUSE_POINTER_ID)->Delta(), Vector2(60, 20));

    Send(MouseButton(SDL_MOUSEBUTTONUP, 160, 1800));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MouseEventsThatSdlMadeFromTouchesAreIgnored) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    Frames(1);
    EXPECT_EQ(input.FindPointer(MOUSE_POINTER_ID), nullptr);
}

TEST_F(InputTest, FingersGetSmallIdsAndLiveFromTouchToTheFrameOfRelease) {
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    Send(Finger(SDL_FINGERDOWN, 4242, 0.5f, 0.5f));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    Touch first = Input::GetTouch(0);
    EXPECT_EQ(first.fingerId, 0);
    EXPECT_EQ(first.phase, TouchPhase::Began);
    // x is 0.25 * 1080 = 270 and y is (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(first.position, Vector2(270, 480));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
    Frames(1);
    // The lifted finger is still listed for this one frame so that its Ended phase can be read.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    // The remaining finger moves to index 0 but keeps id 1, so an index does not identify a finger
    // across frames.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // A new finger takes the freed id.
    Send(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, WindowResizeChangesTheScreenSize) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 720;
    e.window.data2 = 1280;
    Send(e);
    // No frame is run first: the new size applies as soon as the event is handled.
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
}

TEST_F(InputTest, MovesOfAFingerThatIsNotDownAreIgnored) {
    // Pointer 3 was never pressed, so the move must not create it.
    input.PointerMove(3, Vector2(10, 10));
    Frames(1);
    EXPECT_EQ(input.FindPointer(3), nullptr);
}

}  // namespace

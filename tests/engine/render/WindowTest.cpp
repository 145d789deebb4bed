/*
 * Opens a hidden SDL window, pushes made-up events into SDL's queue and checks what the render
 * system makes of them: pausing, suspending, slowing down or quitting. An event takes effect only
 * when the next frame polls the queue, so each Post or SDL_PushEvent is followed by Frames before
 * anything is checked.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class PauseListener final : public Cloneable<PauseListener> {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

}  // namespace

class WindowEvents : public testing_support::HeadlessWorld {
protected:
    RenderSystem& rs = world.System<RenderSystem>();
    void SetUp() override {
        // SDL reads this variable when video starts, so it has to be set before the window opens.
        // A driver already chosen in the environment is kept.
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        // A skip in SetUp also keeps the test body from running, so the bodies can count on having
        // a window.
        if (!rs.OpenWindow(options))
            GTEST_SKIP() << "No window or OpenGL context could be created here";
    }
    // The event carries the real window's id, as a genuine one would. SDL_PushEvent copies it, so
    // the local may go out of scope.
    void Post(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(rs.GetWindow()->Handle());
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowEvents, LosingFocusOrMinimisingPausesTheApplicationOnceUntilItComesBack) {
    auto& listener = Make("listener").AddComponent<PauseListener>();
    Frames(1);
    // Drops whatever was reported during start-up, so that only the posted events count.
    listener.calls.clear();
    Post(SDL_WINDOWEVENT_FOCUS_LOST);
    // Both events ask for a pause in the same frame, yet only one call may follow. The same holds
    // for the two events that end it.
    Post(SDL_WINDOWEVENT_MINIMIZED);
    Frames(1);
    EXPECT_EQ(listener.calls, (std::vector<bool>{true}));
    Post(SDL_WINDOWEVENT_RESTORED);
    Post(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_EQ(listener.calls, (std::vector<bool>{true, false}));
}

// Minimised, the world is suspended: the frames that follow draw nothing and
// let no game time pass, though window events still arrive. Unfocused, the
// game runs on at a tenth of a second a frame.
TEST_F(WindowEvents, MinimisedTheGameDrawsNothingAndUnfocusedItSlowsDown) {
    int events = 0;
    // The comparison adds 1 for a key press and 0 for any other event.
    rs.SetEventHandler([&](const SDL_Event& e) { events += e.type == SDL_KEYDOWN; });
    Frames(2);
    EXPECT_EQ(rs.PresentedFrames(), 2);

    Post(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_FALSE(world.Suspended());
    EXPECT_EQ(world.FrameRateCap(), RenderSystem::BACKGROUND_FRAME_RATE);
    // Losing focus alone caps the frame rate but still draws.
    EXPECT_EQ(rs.PresentedFrames(), 3);

    Post(SDL_WINDOWEVENT_MINIMIZED);
    Frames(1);
    EXPECT_TRUE(world.Suspended());
    const int64_t shown = rs.PresentedFrames();
    EXPECT_EQ(shown, 3) << "the frame that learnt of it draws nothing";
    const double time = world.GetTimeState().time;
    for (int i = 0; i < 3; ++i) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_a;
        SDL_PushEvent(&key);  // wakes the wait at once
        Frames(1);
    }
    // Each key arrived although its frame drew nothing and the game clock stood still.
    EXPECT_EQ(events, 3);
    EXPECT_EQ(rs.PresentedFrames(), shown);
    EXPECT_DOUBLE_EQ(world.GetTimeState().time, time);

    Post(SDL_WINDOWEVENT_RESTORED);
    Post(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_FALSE(world.Suspended());
    // Zero means no cap, so the background limit has been lifted.
    EXPECT_EQ(world.FrameRateCap(), 0);
    EXPECT_EQ(rs.PresentedFrames(), shown + 1);
}

TEST_F(WindowEvents, ClosingTheWindowEndsTheGame) {
    // Closing the window and the quit event tested below are separate routes to the same request.
    Post(SDL_WINDOWEVENT_CLOSE);
    Frames(1);
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(WindowEvents, EventsReachTheHandlerAndQuitEndsTheGame) {
    int keys = 0;
    rs.SetEventHandler([&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    Frames(1);
    EXPECT_EQ(keys, 1);
    // An ordinary key press must not end the game, so the later request can only come from the
    // quit event.
    EXPECT_FALSE(world.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frames(1);
    EXPECT_TRUE(world.QuitRequested());
}

#include "engine/render/DisplayLoss.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::function<void()>& CloseActions() {
    static std::function<void()> actions;
    return actions;
}

// Xlib ends the process itself if this returns, so it never does.
int OnConnectionLost(Display*) {
    DisplayLoss::Close();
}

}  // namespace

void DisplayLoss::SetCloseActions(std::function<void()> actions) {
    CloseActions() = std::move(actions);
}

void DisplayLoss::Watch() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        XSetIOErrorHandler(OnConnectionLost);
}

void DisplayLoss::Close() {
    Log::Warning("The connection to the display was lost; closing the game");
    // Taken out first: should an action reach the display again, the second
    // loss must not run them twice.
    auto actions = std::move(CloseActions());
    CloseActions() = nullptr;
    if (actions)
        actions();
    std::fflush(nullptr);
    // Nothing that still talks to the display may run now: no exit handlers.
    std::_Exit(0);
}

}  // namespace engine

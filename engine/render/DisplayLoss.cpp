#include "engine/render/DisplayLoss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::function<void()>& CloseActions() {
    static std::function<void()> actions;
    return actions;
}

::Window watched = 0;
bool windowLost = false;
XErrorHandler previousErrorHandler = nullptr;

// A request on the window after someone else destroyed it fails; that is the
// news that it is gone, not a reason to stop. Other errors go where they went.
int OnError(Display* display, XErrorEvent* error) {
    bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone && watched != 0 && error->resourceid == watched) {
        windowLost = true;
        return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

// Xlib ends the process itself if this returns, so it never does.
int OnConnectionLost(Display*) {
    DisplayLoss::Close();
}

}  // namespace

void DisplayLoss::SetCloseActions(std::function<void()> actions) {
    CloseActions() = std::move(actions);
}

void DisplayLoss::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    watched = info.info.x11.window;
    windowLost = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    XErrorHandler previous = XSetErrorHandler(OnError);
    if (previous != OnError)
        previousErrorHandler = previous;
    XSetIOErrorHandler(OnConnectionLost);
}

bool DisplayLoss::WindowLost(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && watched != 0 && x.xdestroywindow.window == watched)
            windowLost = true;
    }
    return windowLost;
}

bool DisplayLoss::WindowLost() {
    return windowLost;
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

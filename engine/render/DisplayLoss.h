#pragma once

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine {

// The window or the display server going away under the game: its window
// destroyed or its connection killed from outside, or the X server ending.
// Xlib would end the process with 1 and a raw error. Instead a destroyed
// window reads as a close request, and a lost connection, after which Xlib
// cannot carry on, runs the game's close actions (it saves as a closed window
// does) and ends the process with 0.
class DisplayLoss {
public:
    // What a close must not skip; replaces what was set before (nullptr: nothing).
    static void SetCloseActions(std::function<void()> actions);
    // Takes over Xlib's error handlers when SDL draws this window through X.
    static void Watch(SDL_Window* window);
    // True once the watched window was destroyed from outside: an X error
    // named it, or this event (a system event of SDL) says so.
    static bool WindowLost(const SDL_Event& event);
    static bool WindowLost();
    // What a lost connection leads to: the close actions, then the end of the
    // process with 0.
    [[noreturn]] static void Close();
};

}  // namespace engine

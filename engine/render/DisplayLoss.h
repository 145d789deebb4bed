#pragma once

#include <functional>

namespace engine {

// The display server going away under the game: its window killed from
// outside, or the X server ending. Xlib cannot carry on after that and would
// end the process with 1 and a raw error; instead the game's close actions run
// (it saves as a closed window does) and the process ends with 0.
class DisplayLoss {
public:
    // What a close must not skip; replaces what was set before (nullptr: nothing).
    static void SetCloseActions(std::function<void()> actions);
    // Takes over Xlib's handler of a lost connection when SDL draws through X.
    static void Watch();
    // What that handler does: the close actions, then the end of the process with 0.
    [[noreturn]] static void Close();
};

}  // namespace engine

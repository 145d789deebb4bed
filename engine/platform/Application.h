#pragma once

#include <string>

#include "engine/platform/Reachability.h"

namespace engine {

// The application services the game asks for: web addresses, reachability,
// quitting, and the pause and resume notifications of the window layer.
class Application {
public:
    // Opens an http or https address with the installed URL opener; false when refused or failed.
    static bool OpenURL(const std::string& url);
    static NetworkReachability InternetReachability();
    // True on mobile data or a local network.
    static bool InternetReachable();
    // Asks the current world to stop after this frame; nothing happens without a world.
    static void Quit();

    // The window layer calls this when the game loses or regains focus or is
    // minimised or restored. Components get OnApplicationPause only when the
    // state changes, so losing focus and then being minimised pauses once.
    static void SetPaused(bool paused);
    static bool IsPaused();
};

}  // namespace engine

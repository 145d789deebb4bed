/*
 * Forwards the game's requests to the current URL opener, reachability service and world, and
 * keeps the one process-wide pause flag.
 */
#include "engine/platform/Application.h"

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

namespace {
bool paused = false;
}  // namespace

bool Application::OpenURL(const std::string& url) {
    return UrlOpener::Current().Open(url);
}

NetworkReachability Application::InternetReachability() {
    return Reachability::Current().Current();
}

bool Application::InternetReachable() {
    return InternetReachability() != NetworkReachability::NotReachable;
}

void Application::Quit() {
    if (World::HasCurrent())
        World::Current().Quit();
}

void Application::SetPaused(bool value) {
    if (value == paused)
        return;
    // Stored before the world is told, so components asking IsPaused during the notification see
    // the new state; it is kept even without a world.
    paused = value;
    if (World::HasCurrent())
        World::Current().SetApplicationPaused(value);
}

bool Application::IsPaused() {
    return paused;
}

}  // namespace engine

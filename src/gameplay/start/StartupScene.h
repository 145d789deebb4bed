#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace Vantrel {

// Lays out the start-up scene (build index 0): the ad service, unless one
// already survives from an earlier load, and the loader that settles consent
// and then loads the battle scene. The loading screen and its consent popup
// subscribe to the loader's and the ad service's events.
void BuildStartupScene(engine::Scene& scene);

}  // namespace Vantrel

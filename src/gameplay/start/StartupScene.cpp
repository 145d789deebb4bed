#include "gameplay/start/StartupScene.h"

#include "engine/core/World.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/start/Loader.h"
#include "gameplay_ui/popups/LoadingScreenUI.h"

namespace Vantrel {

void BuildStartupScene(engine::Scene&) {
    engine::World& world = engine::World::Current();
    if (!AdvertisementManager::Instance())
        world.CreateObject("AdvertisementManager").AddComponent<AdvertisementManager>();
    world.CreateObject("Loader").AddComponent<Loader>();

    // The loading screen comes after both: it subscribes to their consent requests.
    Bowsiege::BuildLoadingScreen(world);
}

}  // namespace Vantrel

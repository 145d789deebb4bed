/*
 * Readies the battle scene for a sandbox by redirecting preferences to a separate store, recording
 * consent there and making an ad manager if none exists.
 */
#include "app/sandboxes/SandboxBattle.h"

#include "content/BattleScene.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "framework/StoredKeys.h"
#include "framework/ads/AdvertisementManager.h"

namespace bowsiege {

using namespace engine;

PreferencesStore& UseSandboxStore() {
    // Static, since Preferences keeps using it after the return; later calls install the same
    // store, values kept.
    static PreferencesStore sandboxStore;
    Preferences::Install(&sandboxStore);
    return sandboxStore;
}

void BuildSandboxBattle(Scene& scene) {
    // This comes first, or the consent below would go to the player's store.
    UseSandboxStore();
    // Consent given: the ad service asks for no popup of its own over the one shown.
    Preferences::SetInt(Vantrel::StoredKeys::GDPR_CONSENT, 1);
    World& world = World::Current();
    if (!Vantrel::AdvertisementManager::Instance())
        world.CreateObject("AdvertisementManager")
            .AddComponent<Vantrel::AdvertisementManager>()
            .Setup(Settings::Current().RewardedAdUnitId());
    Bowsiege::BuildBattleScene(scene, {.developerAids = false});
}

}  // namespace bowsiege

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "content/BattleScene.h"
#include "content/GameContent.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TempFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/start/StartupScene.h"
#include "gameplay_ui/UIMenuScreen.h"
#include "gameplay_ui/popups/UIGDPRPopup.h"

namespace {

using namespace Bowsiege;
using Vantrel::PlayerInfo;

// What a player sees of one run of the game.
struct RunSeen {
    bool consentAsked = false;
    bool battleLoaded = false;
    int coins = -1;
    int armyLevel = -1;
};

// The game started again and again over one data folder: each run opens the store file, builds
// a world of its own with the start-up and battle scenes as the game does, and at its end
// flushes and closes the store as quitting the game does.
class GameRestart : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    engine::Settings previousSettings;

    void SetUp() override {
        previousSettings = engine::Settings::Current();
        engine::Settings::Install(engine::Settings::Load(
            BOWSIEGE_SOURCE_DIR "/content/settings.json",
            [](std::string_view) -> std::optional<std::string> { return std::nullopt; }));
        GameContent::Install(
            GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
    }
    void TearDown() override { engine::Settings::Install(previousSettings); }

    // One run: 3 seconds of start-up; a consent popup is accepted; then buys the army upgrade
    // on the menu when `buy` is set.
    RunSeen Run(bool buy) {
        engine::PreferencesStore store(folder.Path() / "prefs.db");
        engine::PreferencesStore* previous = engine::Preferences::Install(&store);
        RunSeen seen;
        {
            engine::World world{engine::MakeVirtualClock(1.0 / 60.0)};
            world.System<engine::InputSystem>().SetScreenSize(1080, 1920);
            world.System<engine::UiSystem>();
            world.RegisterScene(0, "Startup", Vantrel::BuildStartupScene);
            RegisterBattleScene(world, {.developerAids = false});
            world.LoadSceneNow(0);
            world.RunSeconds(3);
            if (UIGDPRPopup* popup = world.FindObjectOfType<UIGDPRPopup>()) {
                seen.consentAsked = true;
                popup->OnAccept();
                world.RunSeconds(1);
            }
            seen.battleLoaded = Level::Instance() != nullptr;
            if (buy)
                if (UIMenuScreen* menu = world.FindObjectOfType<UIMenuScreen>();
                    menu && menu->armyButton && menu->armyButton->button)
                    menu->armyButton->button->Press();
            world.RunSeconds(0.5);
            seen.coins = PlayerInfo::Instance().Money();
            seen.armyLevel = PlayerInfo::Instance().ArmyLevel();
        }
        store.Flush();
        engine::Preferences::Install(previous);
        return seen;
    }
};

TEST_F(GameRestart, ConsentCoinsAndUpgradesSurviveARestartAndTheConsentIsAskedOnce) {
    const RunSeen first = Run(true);
    ASSERT_TRUE(first.consentAsked) << "a first run asks";
    ASSERT_TRUE(first.battleLoaded);
    EXPECT_EQ(first.armyLevel, 1) << "the army upgrade was bought";
    EXPECT_LT(first.coins, 500) << "from the start grant of 500";

    const RunSeen second = Run(false);
    EXPECT_FALSE(second.consentAsked) << "the stored consent is not asked again";
    EXPECT_TRUE(second.battleLoaded);
    EXPECT_EQ(second.coins, first.coins) << "no second start grant, nothing lost";
    EXPECT_EQ(second.armyLevel, first.armyLevel);

    const RunSeen third = Run(false);
    EXPECT_FALSE(third.consentAsked);
    EXPECT_EQ(third.coins, first.coins);
}

}  // namespace

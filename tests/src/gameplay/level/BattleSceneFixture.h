#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/BattleScene.h"
#include "content/GameContent.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "framework/PlayerInfo.h"
#include "framework/StoredKeys.h"
#include "gameplay/battle/BattleRandom.h"
#include "gameplay/level/Level.h"
#include "src/framework/FrameworkFixture.h"

namespace level_battle {

using namespace Bowsiege;
using engine::Vector3;

// The real battle scene of the shipped content in a headless world, with the
// player's progress in a store file of its own.
class BattleSceneTest : public testing_support::HeadlessWorld {
protected:
    framework_tests::TempFolder folder;
    std::unique_ptr<engine::PreferencesStore> store;
    engine::PreferencesStore* previousStore = nullptr;

    void SetUp() override {
        store = std::make_unique<engine::PreferencesStore>(folder.Path() / "prefs.db");
        previousStore = engine::Preferences::Install(store.get());
        GameContent::Install(
            GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
        engine::Random::InitState(5);
        BattleRandom::Seed(5);
        world.System<engine::RenderSystem>().SetScreenSize(540, 960);
        BattleSceneOptions options;
        options.developerAids = false;
        RegisterBattleScene(world, options);
    }
    void TearDown() override {
        engine::Preferences::Install(previousStore);
        // Slow motion is the world's; the next test's world starts at normal speed anyway.
        engine::Time::SetTimeScale(1);
    }

    static Vantrel::PlayerInfo& Info() { return Vantrel::PlayerInfo::Instance(); }

    // Loads the battle of this level index (of the whole sequence) and runs its first frames.
    Level& LoadBattle(int levelIndex = 0) {
        engine::Preferences::SetInt(Vantrel::StoredKeys::CURRENT_LEVEL, levelIndex);
        world.LoadSceneNow(BATTLE_SCENE_INDEX);
        Frames(3);
        Level* level = Level::Instance();
        EXPECT_NE(level, nullptr);
        return *level;
    }

    // Play, then the start animation up to the player's first turn.
    void Play(Level& level) {
        level.StartLevel();
        for (int i = 0; i < 600 && !level.GetPlayerController()->IsActiveAndEnabled(); ++i)
            Frames(1);
        ASSERT_TRUE(level.GetPlayerController()->IsActiveAndEnabled());
    }

    // Runs frames until `done` or `seconds` of game time have passed; whether it came true.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        const double end = engine::Time::GameTime() + seconds;
        while (!done()) {
            if (engine::Time::GameTime() > end)
                return false;
            Frames(1);
        }
        return true;
    }

    static void Kill(Unit& unit) { unit.Damage({10000, {}, Vector3(0), Vector3(0)}); }
    static void KillAll(const SideController& side) {
        const UnitList units = side.Units();  // the side's own list shrinks with each death
        for (const engine::Ref<Unit>& unit : units)
            if (unit)
                Kill(*unit);
    }

    // A volley of the player's side onto the enemy castle, raised as the player's
    // controller raises it on release.
    BarragePtr PlayerVolley(Level& level) {
        PlayerController& player = *level.GetPlayerController();
        const Vector3 start = player.ShootPosition();
        const Vector3 aim = level.GetAIController()->CastlePoint() - Vector3(0, 8, 0);
        auto volley = std::make_shared<Barrage>(player.Units(), ProjectilePath(start, aim, 40),
                                                player.maxDelay, player.targetsLayers,
                                                player.groundLayers, 0);
        player.OnShoot.Raise(volley);
        return volley;
    }
};

}  // namespace level_battle

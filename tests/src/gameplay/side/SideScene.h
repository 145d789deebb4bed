#pragma once

#include <filesystem>
#include <string>

#include "content/AbilityTemplates.h"
#include "content/BattleTemplates.h"
#include "content/CastleTemplates.h"
#include "content/DestructionMaterials.h"
#include "content/GameContent.h"
#include "content/PhysicsMaterials.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Preferences.h"
#include "gameplay/battle/BattleRandom.h"
#include "gameplay/castle/Castle.h"
#include "gameplay/side/SideController.h"
#include "support/HeadlessWorld.h"

// The shipped content built into a headless world, and sides set up on its
// castles as a level sets them up: castle spawned, placed, set up, then seated.
namespace side_testing {

using namespace engine;
using namespace Bowsiege;

inline const std::filesystem::path SIDE_CONTENT =
    std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

class SideWorld : public testing_support::HeadlessWorld {
protected:
    // The level's unitAngle: the player's units face +x, the enemy's -x.
    static constexpr float UNIT_ANGLE = 90;

    PhysicsWorld& physicsWorld = world.System<PhysicsWorld>();
    ContentSet content = GameContent::Load(SIDE_CONTENT);
    PhysicsMaterials surfaces{world, content.Table<PhysicsMaterialDesc>()};
    BattleTemplates battle{world, content, surfaces};
    DestructionMaterials masonry{world, content.Table<DestructionMaterialDesc>()};
    CastleTemplates castles{world, content, battle, masonry};
    AbilityTemplates abilities{world, content, battle};
    PreferencesStore store;
    PreferencesStore* previousStore = nullptr;

    void SetUp() override {
        previousStore = Preferences::Install(&store);
        Random::InitState(17);
        BattleRandom::Seed(17);
    }
    void TearDown() override { Preferences::Install(previousStore); }

    // A controller created as the level keeps it until the first turn: disabled.
    template <class Side>
    Side& MakeSide(const std::string& name) {
        SceneObject& o = Make(name);
        o.SetActive(false);
        Side& side = o.AddComponent<Side>();
        side.SetEnabled(false);
        o.SetActive(true);
        return side;
    }

    Castle& RaiseCastle(SideController& side, const char* collection, int level,
                        const Vector3& at) {
        const CastleCollection* c = castles.FindCollection(collection);
        EXPECT_NE(c, nullptr) << collection;
        side.SpawnCastle(*c, level);
        Castle& castle = *side.Castle();
        castle.GetTransform().SetPosition(at);
        castle.Setup(0);
        return castle;
    }

    // The player's side: a castle at `at` and `count` units on it.
    void SeatPlayer(SideController& side, int count, const Vector3& at = Vector3(0)) {
        RaiseCastle(side, "player", 0, at);
        side.CreateUnits(0, 0, count, UNIT_ANGLE, 0);
        side.Setup();
    }
    // The enemy's side fills every seat, as the level asks it to.
    void SeatEnemy(SideController& side, const Vector3& at, int count = 999) {
        RaiseCastle(side, "Default", 0, at);
        side.CreateUnits(1, 0, count, -UNIT_ANGLE, 0);
        side.Setup();
    }
};

}  // namespace side_testing

#pragma once

#include "engine/core/Object.h"
#include "framework/AnalyticsService.h"
#include "framework/LevelService.h"
#include "framework/Singleton.h"
#include "gameplay/level/IBattleLevel.h"
#include "gameplay/level/LevelCollection.h"
#include "gameplay/level/SceneReference.h"

namespace Bowsiege {

// The battle scene's bridge between its level and the level sequence: sets the
// sequence and analytics up for the current level when the scene is created,
// forwards the level's start, win and loss, and loads the next battle scene.
class LevelController final
    : public engine::Cloneable<LevelController, Vantrel::SingletonMono<LevelController>> {
public:
    // The build index of the battle scene, which every new level and retry reloads.
    static constexpr int BATTLE_SCENE = 1;

    // The catalogue, an asset of the world.
    const LevelCollection* levelCollection = nullptr;

    // The level sequence, set up again from the stored index.
    Vantrel::LevelService& Service();
    // Loads the given scene in place of the current one at the end of the frame, or
    // the battle scene when none is given.
    void NewLevelScene(const SceneReference& scene = {});

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Subscribed to the level at creation.
    void Level_OnLevelStarted();
    void Level_OnLevelCompleted();
    void Level_OnLevelFailed();

    // The level's component, to know whether the level is still there.
    engine::Ref<engine::Component> levelComponent;
    IBattleLevel* level = nullptr;
    Vantrel::LevelService* service = nullptr;
    Vantrel::AnalyticsService* analytics = nullptr;
    engine::EventToken startedToken = 0, completedToken = 0, failedToken = 0;
};

}  // namespace Bowsiege

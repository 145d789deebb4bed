/*
 * Passes the battle level's start, win and loss on to the level service, and loads battle scenes.
 * Awake sets up analytics and the catalogue even when the scene has no level; only with one does
 * it subscribe. A win or a loss also ends the analytics subscription.
 */
#include "gameplay/level/LevelController.h"

#include "engine/core/World.h"

namespace Bowsiege {

void LevelController::Awake() {
    level = IBattleLevel::Find();
    // The plain interface pointer cannot show that the level was destroyed; this Ref to the same
    // object can, and OnDestroy relies on it.
    levelComponent = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(level));
    service = &Vantrel::LevelService::Instance();
    analytics = &Vantrel::AnalyticsService::Instance();

    analytics->Setup();
    if (levelCollection)
        service->Setup(*levelCollection);
    if (!level)
        return;
    level->UpdateFlags();
    completedToken = level->OnLevelCompleted += [this] { Level_OnLevelCompleted(); };
    failedToken = level->OnLevelFailed += [this] { Level_OnLevelFailed(); };
    startedToken = level->OnLevelStarted += [this] { Level_OnLevelStarted(); };
}

void LevelController::OnDestroy() {
    // The level may have gone first, with the rest of the scene.
    if (!levelComponent)
        return;
    level->OnLevelCompleted -= completedToken;
    level->OnLevelFailed -= failedToken;
    level->OnLevelStarted -= startedToken;
}

Vantrel::LevelService& LevelController::Service() {
    Vantrel::LevelService& levels = Vantrel::LevelService::Instance();
    // Handing over the catalogue here as well lets callers use the service before Awake has run.
    if (levelCollection)
        levels.Setup(*levelCollection);
    return levels;
}

void LevelController::NewLevelScene(const SceneReference& scene) {
    if (scene.Empty())
        engine::World::Current().LoadScene(BATTLE_SCENE);
    else
        engine::World::Current().LoadScene(scene.path);
}

void LevelController::Level_OnLevelStarted() {
    service->LevelStarted();
}

void LevelController::Level_OnLevelCompleted() {
    service->LevelFinished();
    analytics->Unsubscribe();
}

void LevelController::Level_OnLevelFailed() {
    // The service is given the progress made: with 0.3 of the enemy's health left it receives 0.7.
    service->LevelFailed(1 - level->EnemyPercentTotalHealth());
    analytics->Unsubscribe();
}

}  // namespace Bowsiege

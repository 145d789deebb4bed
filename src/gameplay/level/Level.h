#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "framework/LevelService.h"
#include "framework/Singleton.h"
#include "gameplay/TurnSide.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/Barrage.h"
#include "gameplay/battle/CameraController.h"
#include "gameplay/castle/CastleCollection.h"
#include "gameplay/level/Faction.h"
#include "gameplay/level/IBattleLevel.h"
#include "gameplay/level/LevelCollection.h"
#include "gameplay/level/LevelFeature.h"
#include "gameplay/level/LevelPack.h"
#include "gameplay/side/AIController.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay/targets/Chest.h"
#include "gameplay/targets/ISlowMotion.h"

namespace Bowsiege {

class SideController;

// The conductor of the battle scene. At creation it builds the battle from the
// current level index and the stored upgrades; at Play it starts the level; then
// the two sides take turns, one volley each, until one side has no units left.
// It also gives explosions their slow motion and keeps the stored play time.
class Level final : public engine::Cloneable<Level, Vantrel::SingletonMono<Level>>,
                    public ISlowMotion,
                    public IBattleLevel {
public:
    static constexpr int moneyForKill = 5;
    // Time scale at the start of a slow motion, and the physics step at time scale 1.
    static constexpr float SLOW_MOTION_SCALE = 0.02f;
    static constexpr float PHYSICS_STEP = 0.02f;
    // Real seconds a slow motion takes to ease back to normal speed.
    static constexpr float SLOW_MOTION_SECONDS = 1;
    // The level index from which the enemy castle stands at the far end of its range.
    static constexpr int LEVELS_TO_FAR_RANGE = 20;
    static constexpr int DEBUG_MONEY = 1000;
    // Seconds the camera takes to turn to a side's castle.
    static constexpr float CASTLE_LOOK_TIME = 0.15f;

    engine::Ref<PlayerController> playerController;
    engine::Ref<AIController> aIController;
    engine::Ref<CameraController> cameraController;
    // Played on each unit at a gear upgrade; a scene object, not a template.
    engine::Ref<engine::ParticleSystem> levelUpVfx;
    engine::Ref<Chest> chestPrefab;
    // Where the player's castle stands, and the centre of the enemy castle's range on
    // the first level and from level LEVELS_TO_FAR_RANGE on; enemyRandomX is its half width.
    float startX = -60;
    float endX = 0;
    float enemyStartX = 50;
    float enemyEndX = 150;
    float enemyRandomX = 20;
    engine::Ref<CastleCollection> playerCastleCollection;
    // Enemy castles of Default and Boss levels. Gold and Draka levels keep the castle the
    // enemy side already holds in the scene.
    engine::Ref<CastleCollection> aiCastleCollection;
    engine::Ref<CastleCollection> bossCastleCollection;
    // Player units on top of the army level.
    int unitsCountBoost = 10;
    // Degrees about the vertical the player's units face; the enemy's face the negative.
    float unitAngle = 90;
    // Space gives coins (developer aid of desktop builds).
    bool debugKeys = false;

    // Rewarded videos watched for bombs in this battle.
    int CountAdBombs = 0;

    engine::Event<TurnSide> OnTurnStarted;
    engine::Event<TurnSide> OnTurnEnd;
    engine::Event<> OnPlayerTurn;
    engine::Event<> OnChestDestroyed;
    // After an army upgrade.
    engine::Event<> OnHealthBar;

    // The volley's turn loop.
    void StartTurn();
    void EndTurn();
    void PlayerLose();
    void EnemyLose();
    // 1 − the enemy side's share of health left.
    float GetProgress() const;
    // Arrows lie through the turn change after their volley and go at the next.
    void ClearArrows();
    // Every slow motion lasts SLOW_MOTION_SECONDS of real time; one already easing
    // back is left alone. `time` is not read.
    void SlowMotion(float time) override;

    // What the menu and the level controller call.
    void UpdateLevelBar();
    void UpdateFlags() override;
    // The Play button.
    void StartLevel();
    // After the menu raised the stored level and the upgrade count.
    void UpdateCastle();
    void UpdateArmy();
    void UpdateGear();

    // For debug tooling: end the battle of the loaded level.
    static void DebugLose();
    static void DebugWin();

    int MoneyForKill() const { return moneyForKill; }
    int TotalMoneyForRound() const { return totalMoneyForRound; }
    int LevelsCount() const { return levelsCount; }
    int LevelInPack() const { return levelInPack; }
    const LevelPack* Pack() const { return pack; }
    const CastleCollection* PlayerCastleCollection() const { return playerCastleCollection.Get(); }
    PlayerController* GetPlayerController() const { return playerController.Get(); }
    AIController* GetAIController() const { return aIController.Get(); }
    Chest* GetChest() const { return chestInstance.Get(); }
    const Faction* CurrentFaction() const { return currentFaction; }
    TurnSide Turn() const { return turn; }
    bool LevelStarted() const { return levelStarted; }
    // While true the turn does not pass on; popups hold it.
    bool BlockTurns() const { return blockTurns; }
    void SetBlockTurns(bool block) { blockTurns = block; }
    const std::vector<engine::Ref<Arrow>>& SpawnedArrows() const { return spawnedArrows; }
    const engine::TweenPtr& SlomoTween() const { return slomoTween; }

    // IBattleLevel, for the level catalogue and the level controller. Its three
    // events OnLevelStarted, OnLevelCompleted and OnLevelFailed are the level's.
    float EnemyPercentTotalHealth() const override;
    const engine::SceneObject* EnemyCastleObject() const override;

    // Raised just before OnLevelCompleted and OnLevelFailed.
    engine::Event<> OnLevelWin;
    engine::Event<> OnLevelLose;

    void OnApplicationPause(bool paused) override;

protected:
    // The scene set-up: everything the battle needs before any component's first frame.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Scene set-up steps, in order.
    void InitializeGround();
    void InitializeCastle();
    // The enemy castle's flags join the enemy side's, so that they wear the pack's colours.
    void AdoptEnemyCastleFlags();
    void GroundPlace();
    void CastlesSetup();
    void CreateUnits();
    void ControllersSetup();
    engine::Routine SetupRoutine();
    void ChestSpawn();
    // Earlier levels of the whole sequence whose feature is `feature`.
    int CastleLevel(const Vantrel::LevelService& service, LevelFeature feature) const;
    float CastleDistance() const;
    void UpdateDifficulty();
    void LevelUpCheckDifficulty();
    engine::Routine StartAnimation();
    engine::Routine CastleBoundsRoutine();
    engine::Routine LevelUpEffect(std::vector<engine::Ref<Unit>> units);

    // The turn loop.
    bool CheckGameEnd();
    engine::Routine Shooting(BarragePtr barrage);
    engine::Routine NextTurn();
    void PlayerController_OnShoot(BarragePtr barrage);
    void AIController_OnShoot(BarragePtr barrage);
    void PlayerController_UpdateAim(float angle, float power);
    void Barrage_OnArrowShot(Arrow& arrow);
    void Barrage_OnArrowHitted(Arrow& arrow);
    void EnemyController_OnUnitDie(Unit& unit);
    void Chest_OnDestroyChest();
    SideController& SideOnTurn() const;
    // The battle is over once a side is out of units; nothing after that ends it again.
    bool BattleOver() const { return battleOver; }
    void LookAtSide(const SideController& side, float time);

    Vantrel::LevelService& Service() const;
    // The level controller's catalogue; null without one.
    const LevelCollection* Catalogue() const;
    // The type of pack's level levelInPack; null before UpdateLevelBar found a pack.
    const LevelType* CurrentLevelType() const;
    int LevelIndex() const;

    int totalMoneyForRound = 0;
    int levelsCount = 0;
    int levelInPack = 0;
    const LevelPack* pack = nullptr;
    const Faction* currentFaction = nullptr;
    engine::Ref<Chest> chestInstance;
    std::vector<engine::Ref<Arrow>> spawnedArrows;
    TurnSide turn = TurnSide::Player;
    engine::TweenPtr slomoTween;
    bool blockTurns = false;
    bool levelStarted = false;
    bool battleOver = false;
    engine::EventToken playerShootToken = 0, updateAimToken = 0, enemyShootToken = 0,
                       unitDieToken = 0;
};

}  // namespace Bowsiege

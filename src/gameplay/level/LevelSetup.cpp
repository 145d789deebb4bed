// Building the battle from the level index and the stored upgrades, starting the
// level at Play, and applying the upgrades bought on the menu.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "framework/AnalyticsService.h"
#include "framework/PlayerInfo.h"
#include "gameplay/castle/Ground.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelController.h"

namespace Bowsiege {

using engine::Routine;
using engine::Vector3;
using Vantrel::LevelService;
using Vantrel::PlayerInfo;

namespace {

constexpr int TARGET_FRAME_RATE = 60;
// The terrain rises one more step every this many levels, up to MAX_GROUND_HEIGHT.
constexpr double LEVELS_PER_GROUND_STEP = 3.0;
// With a step every three levels the cap is reached at index 12.
constexpr int MAX_GROUND_HEIGHT = 4;
// Every seat of the enemy castle is filled.
constexpr int ALL_SEATS = 999;
constexpr int FIRST_CHEST_LEVEL = 2;
// The enemy's power is matched to the player's again once this many wins have been counted down.
constexpr int WINS_BETWEEN_MATCHINGS = 3;
constexpr int UPGRADES_PER_EARLY_MATCHING = 4;
// The start animation: the gameplay view, the enemy castle, the player's castle.
constexpr float START_VIEW_SECONDS = 0.5f;
constexpr float START_LOOK_TIME = 0.5f;
constexpr float ENEMY_VIEW_SECONDS = 2;
constexpr float PLAYER_VIEW_SECONDS = 0.5f;
// A unit of an army upgrade grows in.
constexpr float GROW_SECONDS = 0.6f;
constexpr float GROW_AMPLITUDE = 1.2f;
constexpr float GROW_PERIOD = 0.3f;
// A unit of a gear upgrade swells once.
constexpr float PUNCH = 0.2f;
constexpr float PUNCH_SECONDS = 0.3f;
constexpr int PUNCH_VIBRATO = 2;
constexpr float PUNCH_ELASTICITY = 1;

// For a camera look at a castle whose bounds have not been measured yet.
const engine::Bounds NO_BOUNDS{};

// A picture among the world's assets; null when there is none of that name.
const engine::Sprite* FindSprite(const std::string& name) {
    // A linear search on every call; with duplicate names the first one found wins.
    for (const engine::Sprite* sprite : engine::FindAssetsOfType<engine::Sprite>())
        if (sprite->Name() == name)
            return sprite;
    return nullptr;
}

}  // namespace

// Goes through the controller when the scene has one, because it sets the sequence up from the
// stored index. Without one the shared service answers as it stands.
LevelService& Level::Service() const {
    if (LevelController* controller = LevelController::Instance())
        return controller->Service();
    return LevelService::Instance();
}

const LevelCollection* Level::Catalogue() const {
    const LevelController* controller = LevelController::Instance();
    return controller ? controller->levelCollection : nullptr;
}

// Depends on UpdateLevelBar having filled in pack and levelInPack. Before that, or without a
// catalogue, pack is null and so is the result.
const LevelType* Level::CurrentLevelType() const {
    if (!pack || levelInPack < 0 || levelInPack >= pack->LevelsCount())
        return nullptr;
    return pack->Levels[size_t(levelInPack)]->Type;
}

int Level::LevelIndex() const {
    return Service().CurrentSequenceInfo().id;
}

// The order matters: the ground is built before castles are placed on it, castles are spawned
// before they are placed and set up, and units come after placement because their creation uses
// the castle points. ControllersSetup is last since it measures and scales the units.
void Level::Awake() {
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    // The enemy side reads the player's castle position through this reference when it aims.
    aIController->playerSide = playerController.Get();
    playerShootToken = playerController->OnShoot +=
        [this](BarragePtr barrage) { PlayerController_OnShoot(std::move(barrage)); };
    updateAimToken = playerController->UpdateAim +=
        [this](float angle, float power) { PlayerController_UpdateAim(angle, power); };
    enemyShootToken = aIController->OnShoot +=
        [this](BarragePtr barrage) { AIController_OnShoot(std::move(barrage)); };
    // Both sides stay off until StartTurn enables one. Enabling the enemy side starts its aiming
    // at once, so it must not be on while the menu is open.
    playerController->SetEnabled(false);
    aIController->SetEnabled(false);
    InitializeGround();
    InitializeCastle();
    cameraController->LookAt(playerController->CastlePoint(), CASTLE_LOOK_TIME, NO_BOUNDS);
    GroundPlace();
    CastlesSetup();
    CreateUnits();
    ControllersSetup();
    // Valid only now, because InitializeCastle has refreshed the pack and the level's place in it.
    const LevelType* type = CurrentLevelType();
    currentFaction = type ? type->LevelFaction : nullptr;
}

void Level::OnDestroy() {
    // The sides may outlive the level when it is removed on its own.
    if (playerController) {
        // The handlers capture this level, so a side that lives on must not keep them.
        playerController->OnShoot -= playerShootToken;
        playerController->UpdateAim -= updateAimToken;
    }
    if (aIController) {
        aIController->OnShoot -= enemyShootToken;
        aIController->OnUnitDie -= unitDieToken;
    }
}

void Level::Start() {
    StartRoutine(SetupRoutine());
}

void Level::InitializeGround() {
    const int index = LevelIndex();
    // Index 7 gives 7 / 3 = 2.33, floored to height 2. The clamp holds index 30 at 4 rather than
    // 10.
    const int maxHeight =
        std::clamp(int(std::floor(double(index) / LEVELS_PER_GROUND_STEP)), 0, MAX_GROUND_HEIGHT);
    if (Ground* ground = Ground::Instance())
        ground->BuildGround(maxHeight, index);
}

void Level::InitializeCastle() {
    PlayerInfo& info = PlayerInfo::Instance();
    playerController->SpawnCastle(*playerCastleCollection, info.CastleLevel());
    // Must run before the switch, since CurrentLevelType reads the pack and index it sets.
    UpdateLevelBar();
    LevelService& service = Service();
    const LevelType* type = CurrentLevelType();
    // A level without a type is fought as a Default one. For Default and Boss the castle level is
    // the number of earlier levels of the same feature.
    switch (type ? type->Feature() : LevelFeature::Default) {
        case LevelFeature::Default:
            aIController->SpawnCastle(*aiCastleCollection,
                                      CastleLevel(service, LevelFeature::Default));
            break;
        case LevelFeature::Boss:
            aIController->SpawnCastle(*bossCastleCollection,
                                      CastleLevel(service, LevelFeature::Boss));
            break;
        case LevelFeature::Gold:
        case LevelFeature::Draka:
            // The scene gave the enemy side its castle.
            break;
    }
    AdoptEnemyCastleFlags();
}

void Level::AdoptEnemyCastleFlags() {
    const Castle* castle = aIController->Castle();
    if (!castle)
        return;
    // Flags that belong to the spawned castle join those already listed. The search keeps a flag
    // from being entered twice, so UpdateFlags sets each one up once.
    for (CastleFlag* flag : castle->Owner().GetComponentsInChildren<CastleFlag>(true))
        if (std::find(aIController->castleFlags.begin(), aIController->castleFlags.end(),
                      engine::Ref<CastleFlag>(flag)) == aIController->castleFlags.end())
            aIController->castleFlags.emplace_back(flag);
}

void Level::GroundPlace() {
    Ground* ground = Ground::Instance();
    if (!ground)
        return;
    const int index = LevelIndex();
    if (Castle* castle = playerController->Castle())
        playerController->SetCurrentSegment(ground->PlaceCastle(*castle, startX, endX, index));
    // The enemy castle moves from the start range to the end range as the index grows, then stays
    // there. With enemyStartX 20, enemyEndX 40 and a share of 0.25 the centre is 25; an
    // enemyRandomX of 3 then lets the ground place it between 22 and 28.
    const float share = std::clamp(float(index) / float(LEVELS_TO_FAR_RANGE), 0.0f, 1.0f);
    const float centre = enemyStartX + (enemyEndX - enemyStartX) * share;
    if (Castle* castle = aIController->Castle())
        aIController->SetCurrentSegment(
            ground->PlaceCastle(*castle, centre - enemyRandomX, centre + enemyRandomX, index));
}

// Only the player's castle is set up with a stored upgrade level; the enemy's is set up with 0,
// whatever level it was spawned at.
void Level::CastlesSetup() {
    if (Castle* castle = playerController->Castle())
        castle->Setup(PlayerInfo::Instance().CastleLevel());
    if (Castle* castle = aIController->Castle())
        castle->Setup(0);
}

float Level::CastleDistance() const {
    return std::abs(playerController->CastlePoint().y - aIController->CastlePoint().y);
}

// Gear and army upgrades count for the player alone. The enemy gets gear level 0 and a seat count
// meant to exceed any castle, and the negated angle turns its units the other way.
void Level::CreateUnits() {
    PlayerInfo& info = PlayerInfo::Instance();
    playerController->CreateUnits(0, info.GearLevel(), info.ArmyLevel() + unitsCountBoost,
                                  unitAngle, CastleDistance());
    aIController->CreateUnits(1, 0, ALL_SEATS, -unitAngle, CastleDistance());
}

void Level::ControllersSetup() {
    playerController->Setup();
    aIController->Setup();
    PlayerInfo& info = PlayerInfo::Instance();
    // While the countdown is above zero the enemy keeps the power cached earlier, so upgrades
    // bought in between give the player a real advantage. At zero the current power is cached
    // first and then used just below.
    if (info.WinsUnilDifficultyUps() <= 0)
        UpdateDifficulty();
    // Needs the enemy's units to exist, as the power is shared out among them.
    aIController->SetPower(info.CachedPlayerPower());
    unitDieToken = aIController->OnUnitDie +=
        [this](Unit& unit) { EnemyController_OnUnitDie(unit); };
}

void Level::EnemyController_OnUnitDie(Unit&) {
    // Paid at once: the coins stay even when the battle is lost.
    PlayerInfo& info = PlayerInfo::Instance();
    info.SetMoney(info.Money() + moneyForKill);
    totalMoneyForRound += moneyForKill;
}

// Finishes what Awake cannot: castle bounds depend on colliders that have only just been moved.
// The chest waits for it too, since it is placed around the enemy castle's bounds.
Routine Level::SetupRoutine() {
    // The placed castles' colliders settle at their new positions.
    co_await engine::NextPhysicsStep();
    if (Castle* castle = playerController->Castle())
        castle->SetupBounds();
    if (Castle* castle = aIController->Castle())
        castle->SetupBounds();
    // Repeats the look from Awake, this time with the measured bounds.
    LookAtSide(*playerController, CASTLE_LOOK_TIME);
    ChestSpawn();
    PlayerInfo& info = PlayerInfo::Instance();
    // Cleared before the event is sent, so one abandoned level is reported once.
    if (info.IsNeedToSendEventOnStart() == 1 && pack) {
        // The previous level was left without an ending.
        info.SetIsNeedToSendEventOnStart(0);
        const Vantrel::LevelInfo left = Service().GetLevelInfo(
            info.SavedProgress(), pack->GetLevelName(levelInPack), pack->GetLevelType(levelInPack));
        Vantrel::AnalyticsService::Instance().SendLevelLeave(left, info.SavedLevelTime(),
                                                             info.SavedProgress());
    }
}

void Level::ChestSpawn() {
    const int index = LevelIndex();
    // Chests appear on indexes 2, 4, 6 and so on.
    if (index < FIRST_CHEST_LEVEL || index % 2 != 0 || !chestPrefab)
        return;
    const GroundSegment* segment = aIController->CurrentSegment();
    const Castle* castle = aIController->Castle();
    // The chest's width is the spacing between candidate places. It must be positive, or the loop
    // over the segment would never end.
    const float step = chestPrefab->GetTransform().LocalScale().x;
    if (!segment || !castle || step <= 0) {
        engine::Log::Warning("No chest on level " + std::to_string(index) +
                             ": the enemy castle has no ground segment, or the chest no width");
        return;
    }
    const Vector3 origin = segment->GetTransform().Position();
    const engine::Bounds& bounds = segment->Bounds();
    const engine::Bounds& castleBounds = castle->CastleBounds();
    std::vector<Vector3> candidates;
    // The segment's bounds are relative to its position, so the origin is added; the castle's are
    // compared as they are. For a segment from 0 to 10, a chest 2 wide and a castle from 3 to 7,
    // the places tried are 0, 2, 4, 6 and 8, and 0, 2 and 8 remain.
    for (float x = bounds.Min().x + origin.x; x < bounds.Max().x + origin.x; x += step)
        if (x < castleBounds.Min().x || x > castleBounds.Max().x)
            candidates.emplace_back(x, origin.y, 0);
    if (candidates.empty()) {
        engine::Log::Info("No chest on level " + std::to_string(index) +
                          ": the enemy castle covers its whole ground segment");
        return;
    }
    const Vector3& place = candidates[size_t(engine::Random::Range(0, int(candidates.size())))];
    chestInstance = &engine::Instantiate(*chestPrefab, place, engine::Quaternion(1, 0, 0, 0));
    chestInstance->OnDestroyChest += [this] { Chest_OnDestroyChest(); };
}

void Level::Chest_OnDestroyChest() {
    OnChestDestroyed.Raise();
}

// Counts the levels with this feature that come before the current one in the endless sequence.
// With a catalogue of five levels whose last is a Boss, id 12 gives 2 for Boss, and 2 * 4 + 2 = 10
// for Default. Without a catalogue or levels the result is 0.
int Level::CastleLevel(const LevelService& service, LevelFeature feature) const {
    const LevelCollection* levels = Catalogue();
    if (!levels || levels->PacksCount() <= 0)
        return 0;
    const std::string_view name = LevelFeatureName(feature);
    auto matches = [&](const LevelPack& p, int level) { return p.GetLevelFeature(level) == name; };
    int perLoop = 0, perLoopMatches = 0;
    for (int p = 0; p < levels->PacksCount(); ++p) {
        const LevelPack& levelPack = levels->GetLevelPack(p);
        for (int l = 0; l < levelPack.LevelsCount(); ++l) {
            ++perLoop;
            perLoopMatches += matches(levelPack, l) ? 1 : 0;
        }
    }
    if (perLoop == 0)
        return 0;
    // Whole runs through the catalogue at once, then the walk through the last one.
    const int before = service.CurrentSequenceInfo().id;
    // Integer division drops the unfinished run; the remainder below accounts for it.
    int count = before / perLoop * perLoopMatches;
    int remaining = before % perLoop;
    // No check on the pack count is needed: remaining is smaller than perLoop, the total over all
    // packs, so it runs out before the packs do.
    for (int p = 0; remaining > 0; ++p) {
        const LevelPack& levelPack = levels->GetLevelPack(p);
        for (int l = 0; l < levelPack.LevelsCount() && remaining > 0; ++l, --remaining)
            count += matches(levelPack, l) ? 1 : 0;
    }
    return count;
}

// Measures the player's side as it stands, so it must run after the units are created. The new
// countdown and the cached power belong together and are flushed together.
void Level::UpdateDifficulty() {
    PlayerInfo& info = PlayerInfo::Instance();
    info.SetWinsUnilDifficultyUps(WINS_BETWEEN_MATCHINGS);
    info.SetCachedPlayerPower(playerController->GetPower());
    PlayerInfo::Flush();
}

void Level::LevelUpCheckDifficulty() {
    PlayerInfo& info = PlayerInfo::Instance();
    // A countdown of 1 means the next win brings it to zero, and the level after that matches the
    // enemy's power again. This happens when the level-up count is 4, 8, 12 and so on.
    if (info.PlayerLevelUps() % UPGRADES_PER_EARLY_MATCHING == 0)
        info.SetWinsUnilDifficultyUps(1);
}

void Level::UpdateLevelBar() {
    const Vantrel::LevelSequenceInfo info = Service().CurrentSequenceInfo();
    levelsCount = info.totalLevelsInPack;
    levelInPack = info.levelInPack;
    const LevelCollection* levels = Catalogue();
    // The pack stays null without a catalogue, and callers test for that.
    pack = levels && levels->PacksCount() > 0 ? &levels->GetLevelPack(info.pack) : nullptr;
}

void Level::UpdateFlags() {
    // Refreshes the pack first, so the flags show the current level's cloth and picture.
    UpdateLevelBar();
    if (!pack)
        return;
    for (const engine::Ref<CastleFlag>& flag : aIController->CastleFlags())
        if (flag)
            flag->FlagSetup(pack->castleFlagMaterial, FindSprite(pack->castleFlagSymbol));
}

void Level::StartLevel() {
    StartRoutine(StartAnimation());
    // Stays 1 until PlayerLose or EnemyLose clears it. If the player leaves in between, the next
    // SetupRoutine finds it and reports the level as left.
    PlayerInfo::Instance().SetIsNeedToSendEventOnStart(1);
    OnLevelStarted.Raise();
    levelStarted = true;
}

// Shows the enemy and then the player for 0.5 + 2 + 0.5 = 3 seconds in all, and only then opens
// the first turn.
Routine Level::StartAnimation() {
    cameraController->ToGameplayView();
    co_await engine::WaitSeconds(START_VIEW_SECONDS);
    LookAtSide(*aIController, START_LOOK_TIME);
    co_await engine::WaitSeconds(ENEMY_VIEW_SECONDS);
    LookAtSide(*playerController, START_LOOK_TIME);
    co_await engine::WaitSeconds(PLAYER_VIEW_SECONDS);
    // The side was last set up in Awake, before upgrades on the menu could change its units.
    playerController->Setup();
    // The player always shoots first.
    turn = TurnSide::Player;
    StartTurn();
}

void Level::UpdateCastle() {
    Castle* old = playerController->Castle();
    // Read before SpawnCastle, after which Castle() returns the new castle. That one has to be
    // moved back to the old place, or to the origin if there was none.
    const Vector3 position = old ? old->GetTransform().Position() : Vector3(0);
    const int castleLevel = PlayerInfo::Instance().CastleLevel();
    playerController->SpawnCastle(*playerCastleCollection, castleLevel);
    if (Castle* castle = playerController->Castle()) {
        castle->GetTransform().SetPosition(position);
        castle->Setup(castleLevel);
        // The units outlive the exchange and are seated again once the new castle is in position
        // and set up.
        playerController->PlaceUnitsOnCastle();
    }
    LevelUpCheckDifficulty();
    StartRoutine(CastleBoundsRoutine());
}

// Waits a physics step for the new castle's colliders, as SetupRoutine does, before measuring and
// framing it.
Routine Level::CastleBoundsRoutine() {
    co_await engine::NextPhysicsStep();
    if (Castle* castle = playerController->Castle())
        castle->SetupBounds();
    LookAtSide(*playerController, CASTLE_LOOK_TIME);
}

void Level::UpdateArmy() {
    // No unit may come back, in which case nothing grows. The difficulty check and the health bar
    // event follow either way.
    if (Unit* unit =
            playerController->CreateUnit(0, PlayerInfo::Instance().GearLevel(), unitAngle)) {
        engine::Transform& transform = unit->GetTransform();
        // Starts from nothing, so that the elastic tween overshoots and settles at full size.
        transform.SetLocalScale(Vector3(0));
        engine::TweenScale(transform, 1, GROW_SECONDS)
            ->SetEase(engine::Ease::OutElastic, GROW_AMPLITUDE, GROW_PERIOD);
    }
    LevelUpCheckDifficulty();
    OnHealthBar.Raise();
}

void Level::UpdateGear() {
    playerController->SetUnitsGearLevel(PlayerInfo::Instance().GearLevel());
    LevelUpCheckDifficulty();
    StartRoutine(LevelUpEffect(playerController->Units()));
}

// The list is taken by value: the routine pauses between units, and its own copy stays valid if
// the side's list changes meanwhile. Units that are gone by their turn are skipped.
Routine Level::LevelUpEffect(std::vector<engine::Ref<Unit>> units) {
    for (const engine::Ref<Unit>& unit : units) {
        if (!unit)
            continue;
        engine::Transform& transform = unit->GetTransform();
        if (levelUpVfx) {
            // One effect serves the whole squad, moved and replayed at each unit.
            levelUpVfx->GetTransform().SetPosition(transform.Position());
            levelUpVfx->Play(true);
        }
        // A unit may still be growing in from UpdateArmy. Stopping that and restoring the scale to
        // 1 makes the punch start and end at full size.
        engine::KillTweensOf(transform);
        transform.SetLocalScale(Vector3(1));
        engine::PunchScale(transform, Vector3(PUNCH), PUNCH_SECONDS, PUNCH_VIBRATO,
                           PUNCH_ELASTICITY);
        // One unit per frame, so the swelling runs through the squad as a wave.
        co_await engine::EndOfFrame();
    }
}

}  // namespace Bowsiege

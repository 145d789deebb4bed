// The turn loop: a side aims and shoots, the camera follows the volley, and the
// turn passes on once the volley is over, unless one side is out of units.
#include <algorithm>

#include "engine/core/Time.h"
#include "framework/PlayerInfo.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

using engine::Routine;
using engine::Time;
using Vantrel::PlayerInfo;

namespace {

// Camera settings of a followed volley.
constexpr float VOLLEY_ZOOM = 1.2f;
constexpr float LOOK_POINT_UP = 5;
constexpr float AIM_ZOOM_TIME = 0.5f;
constexpr float FLIGHT_ZOOM_TIME = 1;
constexpr float TARGETS_LOOK_TIME = 0.2f;
// Share of the earliest target hit's time after which the camera closes in on the targets.
constexpr float CLOSE_IN_SHARE = 0.6f;
constexpr float AFTER_VOLLEY_SECONDS = 1;
constexpr float NEXT_TURN_SECONDS = 0.5f;

}  // namespace

SideController& Level::SideOnTurn() const {
    if (turn == TurnSide::Enemy)
        return *aIController;
    return *playerController;
}

// Without a castle the camera gets default bounds and just the castle point.
void Level::LookAtSide(const SideController& side, float time) {
    const Castle* castle = side.Castle();
    cameraController->LookAt(side.CastlePoint(), time,
                             castle ? castle->CastleBounds() : engine::Bounds{});
}

// Only one side is enabled at a time, and the other is off during its turn. Enabling the enemy
// side is what makes it aim and shoot, while the player's side waits for input, so OnPlayerTurn is
// raised for that case alone.
void Level::StartTurn() {
    OnTurnStarted.Raise(turn);
    if (turn == TurnSide::Enemy) {
        playerController->SetEnabled(false);
        aIController->SetEnabled(true);
        LookAtSide(*aIController, CASTLE_LOOK_TIME);
    } else {
        playerController->SetEnabled(true);
        aIController->SetEnabled(false);
        LookAtSide(*playerController, CASTLE_LOOK_TIME);
        OnPlayerTurn.Raise();
    }
}

void Level::EndTurn() {
    // Raised before the switch, so listeners receive the side that has just finished.
    OnTurnEnd.Raise(turn);
    turn = turn == TurnSide::Player ? TurnSide::Enemy : TurnSide::Player;
    if (!CheckGameEnd())
        StartRoutine(NextTurn());
}

// Returns true when no further turn may begin, including when the battle was decided earlier. The
// player is checked first, so if both sides are empty the battle counts as lost.
bool Level::CheckGameEnd() {
    if (battleOver)
        return true;
    if (playerController->Units().empty()) {
        PlayerLose();
        return true;
    }
    if (aIController->Units().empty()) {
        EnemyLose();
        return true;
    }
    return false;
}

Routine Level::NextTurn() {
    co_await engine::WaitSeconds(NEXT_TURN_SECONDS);
    LookAtSide(SideOnTurn(), CASTLE_LOOK_TIME);
    StartTurn();
    // A unit may have died during the wait.
    CheckGameEnd();
    // Runs once per turn, which is what lets the arrows' turn counts measure their age.
    ClearArrows();
}

void Level::ClearArrows() {
    // Arrows already destroyed are dropped first, so the loop can use each reference without a
    // check.
    std::erase_if(spawnedArrows, [](const engine::Ref<Arrow>& arrow) { return !arrow; });
    for (const engine::Ref<Arrow>& arrow : spawnedArrows) {
        // An arrow at 0 goes to 1 and stays for the coming turn; on the next pass it reaches 2 and
        // is removed. Its empty reference is erased one pass later.
        arrow->SetTurns(arrow->Turns() + 1);
        if (arrow->Turns() > 1)
            engine::Destroy(arrow->Owner());
    }
}

void Level::PlayerController_OnShoot(BarragePtr barrage) {
    StartRoutine(Shooting(std::move(barrage)));
}

void Level::AIController_OnShoot(BarragePtr barrage) {
    StartRoutine(Shooting(std::move(barrage)));
}

void Level::PlayerController_UpdateAim(float, float power) {
    const Castle* castle = playerController->Castle();
    cameraController->SetCameraZoom(power, castle ? castle->CastleBounds() : engine::Bounds{},
                                    AIM_ZOOM_TIME);
}

void Level::Barrage_OnArrowShot(Arrow& arrow) {
    spawnedArrows.emplace_back(&arrow);
}

void Level::Barrage_OnArrowHitted(Arrow& arrow) {
    cameraController->Shake(arrow.CameraShake());
}

// Drives one volley from release to the end of the turn, for either side. The routine holds its
// own share of the barrage, so the volley lasts even if the side lets go of it.
Routine Level::Shooting(BarragePtr barrage) {
    const engine::EventToken shot = barrage->OnArrowShot +=
        [this](Arrow& arrow) { Barrage_OnArrowShot(arrow); };
    const engine::EventToken hitted = barrage->OnArrowHitted +=
        [this](Arrow& arrow) { Barrage_OnArrowHitted(arrow); };
    cameraController->SetCameraZoom(VOLLEY_ZOOM, AIM_ZOOM_TIME);
    while (!barrage->Ended()) {
        barrage->Tick(Time::SmoothDeltaTime());
        // With the earliest hit at 2 seconds the camera follows the arrows until 1.2 and then
        // frames the targets. A volley that will hit nothing is followed to its end.
        if (barrage->T() < CLOSE_IN_SHARE * barrage->HitTargetMinimalTime() ||
            !barrage->IsGoingToHitTargets()) {
            engine::Vector3 p = barrage->LookPoint();
            cameraController->SetCameraZoom(VOLLEY_ZOOM, barrage->Distance(), FLIGHT_ZOOM_TIME);
            // The camera never runs past the castle being shot at.
            if (turn == TurnSide::Enemy)
                p.x = std::max(p.x, playerController->CastlePoint().x);
            else
                p.x = std::min(p.x, aIController->CastlePoint().x);
            p.y += LOOK_POINT_UP;
            cameraController->LookAt(p, CASTLE_LOOK_TIME);
        } else {
            const engine::Bounds& targets = barrage->TargetsBounds();
            cameraController->LookAt(targets.center, TARGETS_LOOK_TIME, targets);
        }
        co_await engine::EndOfFrame();
    }
    // Both handlers capture this level and are removed once the volley needs them no more. The
    // turn then still waits while blockTurns is set.
    barrage->OnArrowShot -= shot;
    barrage->OnArrowHitted -= hitted;
    while (blockTurns) co_await engine::NextFrame();
    co_await engine::WaitSeconds(AFTER_VOLLEY_SECONDS);
    EndTurn();
}

void Level::PlayerLose() {
    if (battleOver)
        return;
    // Set before the events, so a listener that leads back here cannot end the battle twice.
    // EnemyLose does the same.
    battleOver = true;
    OnLevelLose.Raise();
    OnLevelFailed.Raise();
    PlayerInfo& info = PlayerInfo::Instance();
    info.SetLastGameWin(0);
    // Adds this scene's running time to the total from earlier battles.
    info.SetSavedGameTime(info.SavedGameTime() + float(Time::TimeSinceLevelLoad()));
    info.SetIsNeedToSendEventOnStart(0);
    PlayerInfo::Flush();
    levelStarted = false;
}

void Level::EnemyLose() {
    if (battleOver)
        return;
    battleOver = true;
    OnLevelWin.Raise();
    OnLevelCompleted.Raise();
    PlayerInfo& info = PlayerInfo::Instance();
    // Only wins count down: from 3, three wins reach 0 and the next level matches the enemy's
    // power again. A loss leaves the countdown alone.
    info.SetWinsUnilDifficultyUps(info.WinsUnilDifficultyUps() - 1);
    info.SetLastGameWin(1);
    info.SetSavedGameTime(info.SavedGameTime() + float(Time::TimeSinceLevelLoad()));
    info.SetIsNeedToSendEventOnStart(0);
    PlayerInfo::Flush();
    levelStarted = false;
}

}  // namespace Bowsiege

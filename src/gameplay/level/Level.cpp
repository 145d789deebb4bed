/*
 * Turns the enemy side's health into battle progress, runs the slow motion, stores a started
 * battle's progress and times, and offers debug shortcuts.
 */
#include "gameplay/level/Level.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "framework/AnalyticsService.h"
#include "framework/PlayerInfo.h"

namespace Bowsiege {

using engine::Time;
using Vantrel::PlayerInfo;

float Level::GetProgress() const {
    // With 0.75 of the enemy's health left this gives 0.25. Without an enemy controller it gives
    // 0, matching the full share of 1 that EnemyPercentTotalHealth then reports.
    return aIController ? 1 - aIController->PercentTotalHealth() : 0;
}

float Level::EnemyPercentTotalHealth() const {
    return aIController ? aIController->PercentTotalHealth() : 1;
}

const engine::SceneObject* Level::EnemyCastleObject() const {
    const Castle* castle = aIController ? aIController->Castle() : nullptr;
    return castle ? &castle->Owner() : nullptr;
}

void Level::SlowMotion(float) {
    if (slomoTween && slomoTween->IsActive())
        return;
    Time::SetTimeScale(SLOW_MOTION_SCALE);
    // No target: the ramp must reach 1 even when the scene is reloaded under it,
    // or the next battle would start in slow motion.
    slomoTween = engine::TweenFloat(
        nullptr, [] { return Time::TimeScale(); }, [](const float& v) { Time::SetTimeScale(v); }, 1,
        SLOW_MOTION_SECONDS);
    // The ramp drives the time scale itself; run on scaled time, it would be slowed by its own
    // effect and last far longer than SLOW_MOTION_SECONDS.
    slomoTween->SetIgnoreTimeScale(true);
    slomoTween->SetEase(engine::Ease::InQuad);
    // The physics step shrinks with the time scale, so motion stays smooth: at scale 0.02 it is
    // 0.02 × 0.02 = 0.0004, and it is back at 0.02 when the scale reaches 1.
    slomoTween->OnUpdate([] { Time::SetFixedDeltaTime(Time::TimeScale() * PHYSICS_STEP); });
}

void Level::OnApplicationPause(bool) {
    // Before the level starts there is no battle to record, so the stored values stay as they are.
    if (!levelStarted)
        return;
    PlayerInfo& info = PlayerInfo::Instance();
    info.SetSavedProgress(GetProgress());
    info.SetSavedLevelTime(
        float(Time::GameTime() - Vantrel::AnalyticsService::Instance().LevelStartTime()));
    info.SetSavedGameTime(info.SavedGameTime() + float(Time::TimeSinceLevelLoad()));
    PlayerInfo::Flush();
}

void Level::Update() {
    if (debugKeys && engine::Input::GetKeyDown(engine::KeyCode::Space))
        PlayerInfo::Instance().SetMoney(PlayerInfo::Instance().Money() + DEBUG_MONEY);
}

void Level::DebugLose() {
    if (Level* level = Instance())
        level->PlayerLose();
}

void Level::DebugWin() {
    if (Level* level = Instance())
        level->EnemyLose();
}

}  // namespace Bowsiege

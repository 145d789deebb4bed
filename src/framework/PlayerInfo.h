#pragma once

#include <string>

#include "engine/platform/Preferences.h"
#include "framework/Singleton.h"
#include "framework/StoredKeys.h"

namespace Vantrel {

// The player's stored state. Every read goes to the preferences store and every
// write into it (never flushed here), so all readers see a write at once.
// Flags are 0 or 1.
class PlayerInfo : public LazySingleton<PlayerInfo> {
public:
    int Money() const { return Int(StoredKeys::PLAYER_MONEY); }
    void SetMoney(int v) { SetInt(StoredKeys::PLAYER_MONEY, v); }
    int StartMoneyGiven() const { return Int(StoredKeys::START_MONEY_GIVEN); }
    void SetStartMoneyGiven(int v) { SetInt(StoredKeys::START_MONEY_GIVEN, v); }
    int CastleLevel() const { return Int(StoredKeys::CASTLE_LEVEL); }
    void SetCastleLevel(int v) { SetInt(StoredKeys::CASTLE_LEVEL, v); }
    int GearLevel() const { return Int(StoredKeys::GEAR_LEVEL); }
    void SetGearLevel(int v) { SetInt(StoredKeys::GEAR_LEVEL, v); }
    int ArmyLevel() const { return Int(StoredKeys::ARMY_LEVEL); }
    void SetArmyLevel(int v) { SetInt(StoredKeys::ARMY_LEVEL, v); }
    int CurrentCountAdsUpgrade() const { return Int(StoredKeys::CURRENT_COUNT_ADS_UPGRADE); }
    void SetCurrentCountAdsUpgrade(int v) { SetInt(StoredKeys::CURRENT_COUNT_ADS_UPGRADE, v); }
    int PlayerLevelUps() const { return Int(StoredKeys::PLAYER_LEVEL_UPS); }
    void SetPlayerLevelUps(int v) { SetInt(StoredKeys::PLAYER_LEVEL_UPS, v); }
    int WinsUnilDifficultyUps() const { return Int(StoredKeys::WINS_UNIL_DIFFICULTY_UPS); }
    void SetWinsUnilDifficultyUps(int v) { SetInt(StoredKeys::WINS_UNIL_DIFFICULTY_UPS, v); }
    float CachedPlayerPower() const { return Float(StoredKeys::CACHED_PLAYER_POWER); }
    void SetCachedPlayerPower(float v) { SetFloat(StoredKeys::CACHED_PLAYER_POWER, v); }
    int IsNeedToSendEventOnStart() const { return Int(StoredKeys::IS_NEED_TO_SEND_EVENT_ON_START); }
    void SetIsNeedToSendEventOnStart(int v) {
        SetInt(StoredKeys::IS_NEED_TO_SEND_EVENT_ON_START, v);
    }
    // 0..1, of the level in play at the last pause or resume.
    float SavedProgress() const { return Float(StoredKeys::SAVED_PROGRESS); }
    void SetSavedProgress(float v) { SetFloat(StoredKeys::SAVED_PROGRESS, v); }
    // Seconds.
    float SavedLevelTime() const { return Float(StoredKeys::SAVED_LEVEL_TIME); }
    void SetSavedLevelTime(float v) { SetFloat(StoredKeys::SAVED_LEVEL_TIME, v); }
    // Seconds.
    float SavedGameTime() const { return Float(StoredKeys::SAVED_GAME_TIME); }
    void SetSavedGameTime(float v) { SetFloat(StoredKeys::SAVED_GAME_TIME, v); }
    int LastGameWin() const { return Int(StoredKeys::LAST_GAME_WIN); }
    void SetLastGameWin(int v) { SetInt(StoredKeys::LAST_GAME_WIN, v); }
    int RateUsShowCount() const { return Int(StoredKeys::RATE_US_SHOW_COUNT); }
    void SetRateUsShowCount(int v) { SetInt(StoredKeys::RATE_US_SHOW_COUNT, v); }
    // Local time written "M/d/yyyy hh:mm"; empty when never written.
    std::string NextRateUsShowTime() const {
        return engine::Preferences::GetString(StoredKeys::NEXT_RATE_US_SHOW_TIME, "");
    }
    void SetNextRateUsShowTime(const std::string& v) {
        engine::Preferences::SetString(StoredKeys::NEXT_RATE_US_SHOW_TIME, v);
    }
    int RateUsUsed() const { return Int(StoredKeys::RATE_US_USED); }
    void SetRateUsUsed(int v) { SetInt(StoredKeys::RATE_US_USED, v); }

    // Makes every write so far durable. Called at the end of a level, when the
    // enemy's power is matched, on pause and resume during a level, and when a
    // reward popup closes; returns false (the store logs why) when the file could not be written.
    static bool Flush() { return engine::Preferences::Flush(); }

private:
    static int Int(const char* key) { return engine::Preferences::GetInt(key, 0); }
    static float Float(const char* key) { return engine::Preferences::GetFloat(key, 0.0f); }
    static void SetInt(const char* key, int v) { engine::Preferences::SetInt(key, v); }
    static void SetFloat(const char* key, float v) { engine::Preferences::SetFloat(key, v); }
};

// The bombs the player holds; 3 on a fresh install.
class AbilitiesInfo : public LazySingleton<AbilitiesInfo> {
public:
    int BombCount() const {
        return engine::Preferences::GetInt(StoredKeys::BOMBS_ABILITY,
                                           StoredKeys::DEFAULT_BOMB_COUNT);
    }
    void SetBombCount(int v) { engine::Preferences::SetInt(StoredKeys::BOMBS_ABILITY, v); }
};

}  // namespace Vantrel

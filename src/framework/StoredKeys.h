/*
 * Names the entries that link saved values to the code, as PlayerInfo and AbilitiesInfo do when
 * they pass them to engine::Preferences. The text is what finds a value: after a string is
 * changed, the value saved under the old one is no longer read and the reader gets its default.
 */
#pragma once

// Every key the game keeps in the preferences store. "G_" is game state,
// "M_" the consent flag.
namespace Vantrel::StoredKeys {

inline constexpr const char* PLAYER_MONEY = "G_PlayerMoney";
inline constexpr const char* START_MONEY_GIVEN = "G_StartMoneyGiven";
inline constexpr const char* CASTLE_LEVEL = "G_CastleLevel";
inline constexpr const char* GEAR_LEVEL = "G_GearLevel";
inline constexpr const char* ARMY_LEVEL = "G_ArmyLevel";
inline constexpr const char* CURRENT_COUNT_ADS_UPGRADE = "G_CurrentCountAdsUpgrade";
inline constexpr const char* PLAYER_LEVEL_UPS = "G_PlayerLevelUps";
// The spelling is part of the stored key, so correcting the string would lose the saved count.
inline constexpr const char* WINS_UNIL_DIFFICULTY_UPS = "G_WinsUnilDifficultyUps";
inline constexpr const char* CACHED_PLAYER_POWER = "G_CachedPlayerPower";
inline constexpr const char* IS_NEED_TO_SEND_EVENT_ON_START = "G_IsNeedToSendEventOnStart";
inline constexpr const char* SAVED_PROGRESS = "G_SavedProgress";
inline constexpr const char* SAVED_LEVEL_TIME = "G_SavedLevelTime";
inline constexpr const char* SAVED_GAME_TIME = "G_SavedGameTime";
inline constexpr const char* LAST_GAME_WIN = "G_LastGameWin";
inline constexpr const char* RATE_US_SHOW_COUNT = "G_RateUsShowCount";
inline constexpr const char* NEXT_RATE_US_SHOW_TIME = "G_NextRateUsShowTime";
inline constexpr const char* RATE_US_USED = "G_RateUsUsed";
// A missing entry reads as DEFAULT_BOMB_COUNT, so a stored 0 means no bombs left, not a fresh
// install.
inline constexpr const char* BOMBS_ABILITY = "G_BombsAbility";
inline constexpr const char* CURRENT_LEVEL = "G_CurrentLevel";
inline constexpr const char* LEVELS_PLAYED = "G_LevelsPlayed";
inline constexpr const char* GDPR_CONSENT = "M_GDPR_Consent";
inline constexpr const char* STACK_MENU_BUTTONS = "stackMenuButtons";

// Bombs held on a fresh install.
inline constexpr int DEFAULT_BOMB_COUNT = 3;

}  // namespace Vantrel::StoredKeys

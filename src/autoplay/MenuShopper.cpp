#include "autoplay/MenuShopper.h"

#include <string>

#include "framework/AnalyticsService.h"
#include "framework/PlayerInfo.h"
#include "framework/StoredKeys.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

using Vantrel::PlayerInfo;

void MenuShopper::GrantStartMoney() {
    PlayerInfo& player = PlayerInfo::Instance();
    if (player.StartMoneyGiven() != 0)
        return;
    player.SetMoney(player.Money() + START_MONEY);
    player.SetStartMoneyGiven(1);
}

UpgradeState MenuShopper::StateOf(const Level& level) const {
    const PlayerInfo& player = PlayerInfo::Instance();
    UpgradeState state;
    state.money = player.Money();
    state.castleLevel = player.CastleLevel();
    state.gearLevel = player.GearLevel();
    state.armyLevel = player.ArmyLevel();
    if (const CastleCollection* castles = level.PlayerCastleCollection())
        state.castlesCount = castles->CastlesCount();
    if (const PlayerController* side = level.GetPlayerController()) {
        state.units = int(side->Units().size());
        if (const Castle* castle = side->Castle())
            state.spawnPoints = int(castle->SpawnPoints().size());
    }
    return state;
}

std::optional<Upgrade> MenuShopper::BuyNext(Level& level) {
    UpgradeState state = StateOf(level);
    std::optional<Upgrade> choice = BuyPolicy::Next(state, prices_);
    if (!choice)
        return std::nullopt;
    PlayerInfo& player = PlayerInfo::Instance();
    player.SetMoney(player.Money() - BuyPolicy::Price(*choice, state, prices_));
    switch (*choice) {
        case Upgrade::Castle: player.SetCastleLevel(player.CastleLevel() + 1); break;
        case Upgrade::Gear: player.SetGearLevel(player.GearLevel() + 1); break;
        case Upgrade::Army: player.SetArmyLevel(player.ArmyLevel() + 1); break;
    }
    player.SetPlayerLevelUps(player.PlayerLevelUps() + 1);
    switch (*choice) {
        case Upgrade::Castle: level.UpdateCastle(); break;
        case Upgrade::Gear: level.UpdateGear(); break;
        case Upgrade::Army: level.UpdateArmy(); break;
    }
    engine::Preferences::SetString(Vantrel::StoredKeys::STACK_MENU_BUTTONS, UpgradeName(*choice));
    std::string kind = UpgradeName(*choice);
    for (char& c : kind) c = char(std::tolower(static_cast<unsigned char>(c)));
    Vantrel::AnalyticsService::Instance().ReportEvent("buy_" + kind + "_coins");
    return choice;
}

}  // namespace Bowsiege

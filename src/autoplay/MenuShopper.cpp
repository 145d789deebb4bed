/*
 * Picks the upgrade button to press next without pressing it. StateOf gathers money, upgrade
 * levels and the side's unit and castle counts, BuyPolicy turns them and the prices into at most
 * one choice, and NextPurchase maps that choice to a button of the active menu screen. Nothing is
 * remembered between calls, so each call judges the state afresh.
 */
#include "autoplay/MenuShopper.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/PlayerInfo.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/UIMenuBuyButton.h"
#include "gameplay_ui/UIMenuScreen.h"

namespace Bowsiege {

using Vantrel::PlayerInfo;

UpgradeState MenuShopper::StateOf(const Level& level) const {
    const PlayerInfo& player = PlayerInfo::Instance();
    UpgradeState state;
    state.money = player.Money();
    state.castleLevel = player.CastleLevel();
    state.gearLevel = player.GearLevel();
    state.armyLevel = player.ArmyLevel();
    // The counts from here on keep UpgradeState's defaults when the level has no castle
    // collection, player side or castle.
    if (const CastleCollection* castles = level.PlayerCastleCollection())
        state.castlesCount = castles->CastlesCount();
    if (const PlayerController* side = level.GetPlayerController()) {
        state.units = int(side->Units().size());
        if (const Castle* castle = side->Castle())
            state.spawnPoints = int(castle->SpawnPoints().size());
    }
    return state;
}

engine::Button* MenuShopper::NextPurchase(const Level& level) const {
    const std::optional<Upgrade> choice = BuyPolicy::Next(StateOf(level), prices_);
    const UIController* controller = UIController::Instance();
    // The cast gives null when another screen is active, so nothing is pressed outside the menu.
    const auto* menu = controller ? dynamic_cast<const UIMenuScreen*>(controller->ActiveScreen()) : nullptr;
    if (!choice || !menu)
        return nullptr;
    const UIMenuBuyButton* offer = nullptr;
    switch (*choice) {
        case Upgrade::Castle: offer = menu->castleButton.Get(); break;
        case Upgrade::Gear: offer = menu->gearButton.Get(); break;
        case Upgrade::Army: offer = menu->armyButton.Get(); break;
    }
    // A free offer is recognised by its label text alone. A button without a cost label passes as
    // a coin purchase if it is interactable.
    if (!offer || !offer->button || !offer->button->IsInteractable() ||
        (offer->costLabel && offer->costLabel->GetText() == UIMenuBuyButton::FREE_TEXT))
        return nullptr;
    return offer->button.Get();
}

}  // namespace Bowsiege

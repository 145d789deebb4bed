/*
 * Plays a real battle with the HUD and presses the bomb button as a finger would, checking the
 * stored count, the armed units and the button's look together. Start sets the count, loads the
 * HUD and begins the level; tests that need a video offer do these steps themselves so that they
 * can replace the hooks before the level starts. A press either spends a held bomb or, with none
 * left and a video ready, asks for a popup whose claim arms units for free.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "HudFixture.h"
#include "engine/ui/UiLook.h"

namespace hud_testing {
namespace {

using Vantrel::AbilitiesInfo;

class AbilitiesTest : public HudTest {
protected:
    BattleHudView hud;
    UIAbility* button = nullptr;
    int uses = 0;

    // The battle of `levelIndex` holding `bombs`, at the player's first turn.
    void Start(int levelIndex, int bombs) {
        // Set before the HUD loads, so that the button shows this count from its first refresh.
        AbilitiesInfo::Instance().SetBombCount(bombs);
        hud = LoadHud(levelIndex);
        hud.abilities->OnAbilityUse += [this] { ++uses; };
        button = hud.abilities->uiBombAbility.Get();
        Play(*Level::Instance());
        Run(0.6);  // the button has faded in
        // Centre reads screen rectangles, which have to be laid out before a press can land on the
        // button.
        ui.UpdateLayout();
    }
    void PressBomb() { Tap(Centre(*button)); }
    static int Bombs() { return AbilitiesInfo::Instance().BombCount(); }
    static size_t Armed(const SideController& side) {
        size_t n = 0;
        // A unit is armed when it holds a special arrow. The comparison adds 1 for such a unit and
        // 0 for another.
        for (const auto& unit : side.Units()) n += unit->SpecialArrow() != nullptr;
        return n;
    }
    PlayerController& Player() const { return *Level::Instance()->GetPlayerController(); }
};

TEST_F(AbilitiesTest, TheFirstLevelOfTheSequenceNeverShowsTheBombButton) {
    // Three bombs are in hand, so it is the level's place in the sequence that hides the button,
    // not an empty stock.
    Start(0, 3);
    EXPECT_FALSE(button->Owner().ActiveSelf());
    // A refresh and a new turn are two moments at which the button could come back, so each is
    // tried.
    hud.abilities->UpdateAbilities();
    EXPECT_FALSE(button->Owner().ActiveSelf());
    Level::Instance()->OnPlayerTurn.Raise();
    EXPECT_FALSE(button->Owner().ActiveSelf());
}

TEST_F(AbilitiesTest, PressingTheBombArmsThreeUnitsSpendsOneAndPutsBombsOnTheBows) {
    Start(1, 2);
    ASSERT_TRUE(button->Owner().ActiveInHierarchy());
    EXPECT_EQ(button->txtAbilityCount->GetText(), "2");
    EXPECT_TRUE(button->defaultGroup->ActiveSelf());
    EXPECT_FALSE(button->adProposalGroup->ActiveSelf());
    const BombsAbility& bombs = *Player().BombAbility();
    const BarragePtr shownBefore = Player().CurrentBarrage();

    PressBomb();
    EXPECT_EQ(Bombs(), 1);
    EXPECT_EQ(button->txtAbilityCount->GetText(), "1");
    EXPECT_EQ(uses, 1);
    // One bomb arms three units but costs a single one from the stock: 2 becomes 1.
    EXPECT_EQ(bombs.AppliedUnits().size(), 3u);
    EXPECT_EQ(Armed(Player()), 3u);
    for (const auto& unit : bombs.AppliedUnits())
        EXPECT_EQ(unit->SpecialArrow(), bombs.bombArrow.Get());
    EXPECT_NE(Player().CurrentBarrage(), shownBefore) << "the bows were dressed again";

    // The second press has to pick units that are not armed yet. Choosing the same three again
    // would leave the number at 3 instead of 6.
    PressBomb();
    EXPECT_EQ(Bombs(), 0);
    EXPECT_EQ(Armed(Player()), 6u) << "a second bomb in the same turn arms three more";
    EXPECT_EQ(button->txtAbilityCount->GetText(), "0");
    EXPECT_FALSE(button->button->Interactable()) << "none left and no video ready";
    // The greyed button must swallow this press. Otherwise the stock could fall below zero or the
    // use counter reach 3.
    PressBomb();
    EXPECT_EQ(Bombs(), 0);
    EXPECT_EQ(uses, 2);
}

TEST_F(AbilitiesTest, WithNoBombLeftAReadyVideoIsOfferedAndItsClaimSpendsNothing) {
    AbilitiesInfo::Instance().SetBombCount(0);
    hud = LoadHud(1);
    std::vector<std::function<void()>> offers;
    // Both hooks are replaced before Play, since the button chooses between its bomb and video
    // looks when the turn starts.
    hud.abilities->rewardedAvailable = [] { return true; };
    hud.abilities->showBombPopup = [&](std::function<void()> claim) {
        offers.push_back(std::move(claim));
    };
    hud.abilities->OnAbilityUse += [this] { ++uses; };
    button = hud.abilities->uiBombAbility.Get();
    Play(*Level::Instance());
    Run(0.6);
    ui.UpdateLayout();

    EXPECT_TRUE(button->adProposalGroup->ActiveSelf());
    EXPECT_FALSE(button->defaultGroup->ActiveSelf());
    EXPECT_TRUE(button->button->Interactable());
    EXPECT_EQ(button->face->Color(), engine::UiLook::Orange());
    PressBomb();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(Armed(Player()), 0u) << "nothing until the video pays out";
    EXPECT_EQ(uses, 0);

    // Calling the stored function stands for a video watched to its end. It arms the units
    // directly, so the stock stays at 0 and does not drop to -1.
    offers[0]();
    EXPECT_EQ(Armed(Player()), 3u);
    EXPECT_EQ(Bombs(), 0);
    EXPECT_EQ(uses, 1);
}

TEST_F(AbilitiesTest, WithNoBombAndNoVideoTheButtonShowsZeroGreyAndTakesNoPress) {
    AbilitiesInfo::Instance().SetBombCount(0);
    hud = LoadHud(1);
    hud.abilities->rewardedAvailable = [] { return false; };
    // Reaching this hook at all is the failure, whatever the counts say afterwards.
    hud.abilities->showBombPopup = [](std::function<void()>) {
        FAIL() << "no offer without a video";
    };
    button = hud.abilities->uiBombAbility.Get();
    Play(*Level::Instance());
    Run(0.6);
    ui.UpdateLayout();
    EXPECT_TRUE(button->defaultGroup->ActiveSelf());
    EXPECT_EQ(button->txtAbilityCount->GetText(), "0");
    EXPECT_EQ(button->face->Color(), engine::UiLook::Grey());
    PressBomb();
    EXPECT_EQ(Armed(Player()), 0u);
    EXPECT_EQ(Bombs(), 0);
}

TEST_F(AbilitiesTest, TheButtonFadesOutWhileAimingTakesNoPressThenAndReturnsNextTurn) {
    Start(1, 3);
    engine::CanvasGroup& group = *button->ButtonAbility();
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    // The finger goes down, crosses the drag threshold and then pulls 150 pixels left and down
    // from there. A frame runs between the steps so that each is seen on its own.
    input.PointerDown(0, Vector2(200, 500));
    Frames(1);
    input.PointerMove(0, Vector2(180, 480));  // the drag begins here
    Frames(1);
    input.PointerMove(0, Vector2(30, 330));
    Frames(1);
    Run(0.55);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    input.PointerUp(0, Vector2(30, 330));
    Frames(1);
    // The button is still in place with alpha 0, so this press lands on it. The count of 3 shows
    // that the fade also turns input off.
    PressBomb();
    EXPECT_EQ(Bombs(), 3) << "a faded-out button is not pressed";

    Level& level = *Level::Instance();
    // The wait for the player's controller to switch off must come first. Right after the shot it
    // may still be active, and the second wait would then end at once, before the enemy has had
    // its turn.
    ASSERT_TRUE(RunUntil([&] { return !level.GetPlayerController()->IsActiveAndEnabled(); }, 30));
    ASSERT_TRUE(RunUntil([&] { return level.GetPlayerController()->IsActiveAndEnabled(); }, 60));
    Run(0.55);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    PressBomb();
    EXPECT_EQ(Bombs(), 2);
}

TEST_F(AbilitiesTest, TheDebugBombAddsOneAndRefreshesTheButton) {
    Start(1, 0);
    UIAbilities::AddBomb();
    // The call is static and finds the current HUD itself. From an empty stock it must both raise
    // the label and make the button pressable again.
    EXPECT_EQ(Bombs(), 1);
    EXPECT_EQ(button->txtAbilityCount->GetText(), "1");
    EXPECT_TRUE(button->button->Interactable());
}

}  // namespace
}  // namespace hud_testing

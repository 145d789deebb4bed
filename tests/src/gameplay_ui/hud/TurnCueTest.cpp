#include <gtest/gtest.h>

#include "HudFixture.h"
#include "gameplay/side/AIController.h"
#include "gameplay/side/PlayerController.h"

namespace hud_testing {
namespace {

class TurnCueTest : public HudTest {
protected:
    BattleHudView hud;
    Level* level = nullptr;

    void SetUp() override {
        HudTest::SetUp();
        hud = LoadHud(1);
        level = Level::Instance();
        ASSERT_NE(hud.turnCue.Get(), nullptr);
    }
    bool PlayerCueShown() const { return Shown(*hud.turnCue->playerCue); }
    bool EnemyCueShown() const { return Shown(*hud.turnCue->enemyCue); }
    static bool Shown(const SceneObject& cue) {
        return cue.ActiveInHierarchy() && cue.GetTransform().LocalScale().x > 0.5f;
    }
    static std::string Lettering(const SceneObject& cue) {
        const Text* text = cue.GetComponentInChildren<Text>(true);
        return text ? text->GetText() : "";
    }
};

TEST_F(TurnCueTest, TheCueFollowsTheTurnsFromSideToSide) {
    EXPECT_EQ(Lettering(*hud.turnCue->playerCue), "YOUR TURN");
    EXPECT_EQ(Lettering(*hud.turnCue->enemyCue), "ENEMY TURN");
    EXPECT_FALSE(PlayerCueShown()) << "no turn on the menu";
    EXPECT_FALSE(EnemyCueShown());

    Play(*level);
    Run(0.5);
    EXPECT_TRUE(PlayerCueShown());
    EXPECT_FALSE(EnemyCueShown());

    level->EndTurn();
    Run(0.3);
    EXPECT_FALSE(PlayerCueShown()) << "gone as soon as the turn ends";
    EXPECT_FALSE(EnemyCueShown()) << "the next turn starts half a second later";

    ASSERT_TRUE(RunUntil([&] { return level->GetAIController()->IsActiveAndEnabled(); }, 2));
    Run(0.5);
    EXPECT_TRUE(EnemyCueShown());
    EXPECT_FALSE(PlayerCueShown());

    // The enemy shoots by itself; the turn comes back to the player.
    ASSERT_TRUE(RunUntil([&] { return level->GetPlayerController()->IsActiveAndEnabled(); }, 40));
    Run(0.5);
    EXPECT_TRUE(PlayerCueShown());
    EXPECT_FALSE(EnemyCueShown());
}

// The interface moves in real time: under an explosion's slow motion (time scale 0.02) the
// cue and the health bar take their own fraction of a second, not fifty times as long.
TEST_F(TurnCueTest, TheCueAndTheHealthBarMoveInRealTimeDuringSlowMotion) {
    Play(*level);
    Run(0.5);
    Time::SetTimeScale(0.02f);
    level->EndTurn();
    Seconds(UITurnCue::HIDE_SECONDS + 0.05);
    EXPECT_FALSE(hud.turnCue->playerCue->ActiveSelf());

    UIHealthBar& bar = *hud.playerBar;
    const UnitList units = bar.Side()->Units();
    ASSERT_EQ(units.size(), 10u);
    for (int i = 0; i < 5; ++i) Kill(*units[size_t(i)]);
    // 0.895 s for the bar, as long again for the pale bar behind it.
    Seconds(2);
    EXPECT_FLOAT_EQ(bar.healthBar->SizeDelta().x, 215);
    EXPECT_FLOAT_EQ(bar.whiteBar->SizeDelta().x, 215);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace hud_testing

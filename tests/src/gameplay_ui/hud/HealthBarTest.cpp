/*
 * Kills units in a loaded battle and follows the two layers of the health bar: the coloured bar
 * that shrinks at once and the pale one that trails it. A bar is 45 + 340 × health wide, so 385
 * when full and 215 at half, and a change takes 0.5 × old width / new width seconds. The pale bar
 * waits for that long and then takes as long again. A further loss restarts both from where they
 * are, which is why the checks depend on the time run between kills.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "graphics/Pictures.h"

namespace hud_testing {
namespace {

// The player's ten bowmen start with the same health, so each one lost takes a tenth.
class HealthBarTest : public HudTest {
protected:
    BattleHudView hud;
    UIHealthBar* bar = nullptr;

    void SetUp() override {
        HudTest::SetUp();
        hud = LoadHud(1);
        bar = hud.playerBar.Get();
        ASSERT_NE(bar, nullptr);
        Run(1);  // the opening update has settled
    }
    float Width() const { return bar->healthBar->SizeDelta().x; }
    float PaleWidth() const { return bar->whiteBar->SizeDelta().x; }
    void KillPlayers(int n) {
        // A copy of the list, because killed units leave the side's own list and the indices would
        // shift during the loop.
        const UnitList units = bar->Side()->Units();
        for (int i = 0; i < n; ++i) Kill(*units[size_t(i)]);
    }
};

TEST_F(HealthBarTest, HalfTheHealthDrawsTheBar215WideAndThePaleBarFollowsAfterAPause) {
    ASSERT_EQ(bar->Side()->Units().size(), 10u);
    EXPECT_FLOAT_EQ(Width(), 385);
    EXPECT_EQ(bar->unitsCount->GetText(), "10");

    KillPlayers(5);
    ASSERT_FLOAT_EQ(bar->Side()->PercentTotalHealth(), 0.5f);
    EXPECT_EQ(bar->unitsCount->GetText(), "5");
    // 385 down to 215 takes 0.5 × 385 / 215 ≈ 0.895 s; the pale bar waits as long, then moves as
    // long.
    const float change = 0.5f * 385 / 215;
    ASSERT_NEAR(bar->BarTween()->Duration(), change, 1e-4);
    // The stops are at about 0.795, 0.945, 1.39 and 1.94 s. The bar ends at 0.895 s and the pale
    // one runs from there to 1.79 s, so each stop falls clearly inside or after a phase.
    Run(change - 0.1);
    EXPECT_GT(Width(), 215.5f) << "still shrinking";
    EXPECT_FLOAT_EQ(PaleWidth(), 385) << "the pale bar waits";
    EXPECT_FLOAT_EQ(bar->healthBar->SizeDelta().y, 80);
    Run(0.15);
    EXPECT_FLOAT_EQ(Width(), 215);
    Run(change * 0.5);
    EXPECT_LT(PaleWidth(), 385);
    EXPECT_GT(PaleWidth(), 215);
    Run(change * 0.5 + 0.1);
    EXPECT_FLOAT_EQ(PaleWidth(), 215);
    EXPECT_FLOAT_EQ(bar->whiteBar->SizeDelta().y, 80);
}

TEST_F(HealthBarTest, ASecondLossRestartsFromTheCurrentWidthAndCancelsTheFirstPaleChange) {
    KillPlayers(2);  // to 45 + 0.8 × 340 = 317 over 0.5 × 385 / 317 ≈ 0.607 s
    Run(0.3);
    // At 0.3 of 0.607 s the bar is still between 385 and 317. The two assertions make sure that
    // the second loss really interrupts a running change.
    const float midway = Width();
    ASSERT_LT(midway, 384);
    ASSERT_GT(midway, 318);
    // Held here so that the old tween can still be asked about after the bar has replaced it.
    const engine::TweenPtr firstPale = bar->BarBackTween();

    KillPlayers(3);  // now half: to 215
    EXPECT_FALSE(firstPale->IsActive()) << "the first pale change is cancelled";
    // The new duration uses the width at the moment of the loss, not 385: from 340, for example,
    // it would be 0.5 × 340 / 215 ≈ 0.79 s.
    EXPECT_NEAR(bar->BarTween()->Duration(), 0.5f * midway / 215, 0.02f);
    Frames(1);
    EXPECT_LE(Width(), midway) << "no jump back to the old start";
    EXPECT_GT(Width(), midway - 20);
    // The first pale change would have started at 0.607 s; the pale bar still waits.
    Run(0.45);
    // About 0.76 s have passed since the first loss. The cancelled change would have moved the
    // pale bar by now, while the new one is still waiting.
    EXPECT_FLOAT_EQ(PaleWidth(), 385);
    Run(2);
    EXPECT_FLOAT_EQ(Width(), 215);
    EXPECT_FLOAT_EQ(PaleWidth(), 215);
}

TEST_F(HealthBarTest, TheBarShakesUpAndDownOnlyAndSettlesWhereItWas) {
    // Taken before any loss, as later shakes have to return to exactly this place.
    const Vector2 rest = bar->healthBar->AnchoredPosition();
    KillPlayers(1);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const Vector2 at = bar->healthBar->AnchoredPosition();
        EXPECT_FLOAT_EQ(at.x, rest.x);
        EXPECT_FLOAT_EQ(at.y, std::round(at.y)) << "whole units";
        moved = moved || at.y != rest.y;
    }
    EXPECT_TRUE(moved);
    // A loss during the shake ends it at once where it started.
    KillPlayers(1);
    // Read before a frame runs. If the second shake began from a shifted position, the bar would
    // come to rest off its place.
    EXPECT_EQ(bar->healthBar->AnchoredPosition(), rest);
    Run(0.6);
    EXPECT_EQ(bar->healthBar->AnchoredPosition(), rest);
}

TEST_F(HealthBarTest, TheEnemyBarShowsTheEnemySideAndItsFactionsPicture) {
    const UIHealthBar& enemy = *hud.enemyBar;
    const Level& level = *Level::Instance();
    EXPECT_EQ(enemy.Side(), level.GetAIController());
    EXPECT_EQ(bar->Side(), level.GetPlayerController());
    EXPECT_EQ(enemy.unitsCount->GetText(), std::to_string(level.GetAIController()->Units().size()));
    ASSERT_NE(level.CurrentFaction(), nullptr);
    ASSERT_FALSE(level.CurrentFaction()->HealthBarIcon.empty());
    // The pictures are compared by address: icon and test must get the same object from the shared
    // store.
    EXPECT_EQ(enemy.icon->GetSprite(),
              &Pictures::Shared().Get(level.CurrentFaction()->HealthBarIcon));
    EXPECT_EQ(bar->icon->GetSprite(), &Pictures::Shared().Get("faction_player"));
}

TEST_F(HealthBarTest, AnArmyUpgradeRecountsTheUnits) {
    Level& level = *Level::Instance();
    // The level is stored first because UpdateArmy reads it to decide how many units to field.
    // Level 1 gives 11 in place of the starting 10.
    Vantrel::PlayerInfo::Instance().SetArmyLevel(1);
    level.UpdateArmy();
    EXPECT_EQ(bar->unitsCount->GetText(), std::to_string(bar->Side()->Units().size()));
    EXPECT_EQ(bar->Side()->Units().size(), 11u);
}

}  // namespace
}  // namespace hud_testing

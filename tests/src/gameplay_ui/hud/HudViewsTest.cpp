/*
 * Builds the HUD and the win and lose panels by code and checks the references between their
 * parts, then their fit on a small screen. LoadWithCanvas first supplies a battle and an empty
 * canvas, and the builders fill the given rectangle and return views that point to the created
 * widgets. One test builds into a template and copies it, which works only if the copy's
 * references lead to its own parts. Positions are read after a frame and a layout update, since
 * before that the rectangles are not settled.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"

namespace hud_testing {
namespace {

// Climbs from the part through its parents until root is met. The part counts as below when it
// sits on root itself, and a null part gives false, so an unset reference fails the check without
// a crash.
bool Below(const Component* part, const SceneObject& root) {
    for (const Transform* t = part ? &part->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->Owner() == &root)
            return true;
    return false;
}

class HudViewsTest : public HudTest {};

TEST_F(HudViewsTest, AScreenTemplateBuiltWithTheHudCopiesIntoAWorkingHud) {
    LoadWithCanvas(1);
    SceneObject& tpl = world.CreateTemplate("Game Screen");
    RectTransform& tplRect = tpl.AddComponent<RectTransform>();
    BuildBattleHud(tplRect);
    ASSERT_EQ(UIAbilities::Instance(), nullptr) << "a template is no instance";

    SceneObject& copy = Instantiate(tpl, &screen->GetTransform());
    RectTransform::Of(copy)->Stretch();
    // The copied components start in this frame. Before it the bar has no side to read and the
    // abilities are not yet ready.
    Frames(1);
    auto* bar = copy.GetComponentInChildren<UIHealthBar>();
    auto* abilities = copy.GetComponentInChildren<UIAbilities>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(abilities, nullptr);
    // The singleton must be the copy, since the template it came from never registers itself.
    EXPECT_EQ(UIAbilities::Instance(), abilities);
    EXPECT_TRUE(Below(bar->healthBar.Get(), copy)) << "the copy's bar, not the template's";
    EXPECT_TRUE(Below(bar->unitsCount.Get(), copy));
    EXPECT_TRUE(Below(abilities->uiBombAbility.Get(), copy));
    // The side is found in the running level when the bar starts, so it is right even though the
    // template was built without one.
    EXPECT_EQ(bar->Side(), Level::Instance()->GetPlayerController());
    EXPECT_EQ(bar->unitsCount->GetText(), "10");
    EXPECT_TRUE(abilities->uiBombAbility->Owner().ActiveSelf());
}

TEST_F(HudViewsTest, ThePanelsWireTheirButtonsIntoTheGroupsTheScreenSwitches) {
    LoadWithCanvas(1);
    WinPanelView win = BuildWinPanel(*screen);
    // The win screen switches whole groups on and off. A button placed outside its group would
    // stay visible beside the wrong choice.
    EXPECT_TRUE(Below(win.continueButton.Get(), *win.defaultGroup));
    EXPECT_TRUE(Below(win.doubleRewardButton.Get(), *win.doubleRewardGroup));
    EXPECT_TRUE(Below(win.adContinueButton.Get(), *win.doubleRewardGroup));
    EXPECT_TRUE(Below(win.doubleRewardLabel.Get(), win.doubleRewardButton->Owner()));
    EXPECT_EQ(win.panel->buttonContinue.Get(), &win.continueButton->GetTransform());
    EXPECT_EQ(win.panel->buttonAdX2.Get(), &win.doubleRewardButton->GetTransform());
    // This button is referred to by its CanvasGroup, unlike the other two, which are held by their
    // transforms.
    EXPECT_EQ(win.panel->buttonAdContinue.Get(),
              win.adContinueButton->Owner().GetComponent<CanvasGroup>());
    // The horns are expected in pairs, so an odd number means that one has lost its partner.
    EXPECT_EQ(win.panel->horns.size() % 2, 0u);
    LosePanelView lose = BuildLosePanel(*screen);
    EXPECT_EQ(lose.panel->buttonContinue.Get(), &lose.continueButton->GetTransform());
}

// Every piece stays inside the screen on the small phones the game supports.
TEST_F(HudViewsTest, TheHudAndThePanelsFitA320By480Screen) {
    // Overrides the 540 × 960 of SetUp. It comes before the canvas is created, so that the layout
    // is made for the small size from the start.
    input.SetScreenSize(320, 480);
    LoadWithCanvas(1);
    BattleHudView hud = BuildBattleHud(*screen);
    WinPanelView win = BuildWinPanel(*screen);
    LosePanelView lose = BuildLosePanel(*screen);
    Frames(1);
    ui.UpdateLayout();
    const Rect whole(0, 0, 320, 480);
    auto inside = [&](const Component& c) {
        const Rect r = RectTransform::Of(c.Owner())->ScreenRect();
        // Half a pixel of slack absorbs rounding from the scaling: a right edge at 320.4 passes
        // and one at 320.6 fails.
        return r.x >= whole.x - 0.5f && r.y >= whole.y - 0.5f &&
               r.x + r.width <= whole.width + 0.5f && r.y + r.height <= whole.height + 0.5f;
    };
    for (const Component* c : std::initializer_list<const Component*>{
             hud.playerBar.Get(), hud.enemyBar.Get(), hud.aimReadout.Get(), hud.abilities.Get(),
             win.continueButton.Get(), win.doubleRewardButton.Get(), win.adContinueButton.Get(),
             lose.continueButton.Get(), win.panel->crown.Get(), lose.panel->skull.Get()})
        EXPECT_TRUE(inside(*c)) << c->Owner().Name();
    const Rect player = RectTransform::Of(hud.playerBar->Owner())->ScreenRect();
    const Rect enemy = RectTransform::Of(hud.enemyBar->Owner())->ScreenRect();
    // Only the horizontal extents are compared, so the player's bar must end to the left of the
    // enemy's, whatever their heights.
    EXPECT_LT(player.x + player.width, enemy.x) << "the two bars do not overlap";
}

}  // namespace
}  // namespace hud_testing

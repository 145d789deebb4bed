/*
 * Plays the lose panel, the win panel and the kill lettering over a loaded level and samples them
 * at set times of their animations. Each panel test builds the panel, calls StartPosition to put
 * it in its hidden state, starts the animation and marks the time with Begin. From then on RunTo
 * moves to moments counted from that mark, so the tests read like a timeline and must go forward
 * through it. A change to the length of one step shifts the steps that come after it and the times
 * checked here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HudFixture.h"

namespace hud_testing {
namespace {

// The panels over a battle in which `kills` enemy bowmen fell (5 coins each).
class PanelsTest : public HudTest {
protected:
    AbbreviatedNumbers numbers;
    double started = 0;

    // The final check compares the whole round's money with 5 × kills, not the gain of this call,
    // so it suits one call in a battle where nothing has been earned yet. A failed ASSERT here
    // leaves only this helper; the test that called it goes on.
    void KillEnemies(int kills) {
        const UnitList units = Level::Instance()->GetAIController()->Units();
        ASSERT_GE(int(units.size()), kills);
        for (int i = 0; i < kills; ++i) Kill(*units[size_t(i)]);
        ASSERT_EQ(Level::Instance()->TotalMoneyForRound(), 5 * kills);
    }
    // Seconds since the animation started.
    void RunTo(double at) { Run(started + at - Time::GameTime()); }
    // Call it straight after starting the animation; frames run in between would shift every later
    // RunTo.
    void Begin() { started = Time::GameTime(); }
    static float Scale(const Transform& t) { return t.LocalScale().x; }
};

// Sampled two frames either side of each step's end: before it the element is
// still on its way, after it in place.
constexpr double EARLY = -2.0 / 60;
constexpr double LATE = 2.0 / 60;

// The steps run one after another: drop to 0.5, skull to 0.8, coins to 1.1, count to 1.4, continue
// button to 1.7. Three kills at 5 coins give the 15 that is counted up.
TEST_F(PanelsTest, TheLosePanelDropsInPopsItsPartsAndCountsTheCoinsIn1Point7Seconds) {
    LoadWithCanvas(1);
    KillEnemies(3);
    LosePanelView view = BuildLosePanel(*screen);
    UILosePanel& panel = *view.panel;
    RectTransform& rect = *RectTransform::Of(panel.Owner());
    CanvasGroup& group = *panel.Owner().GetComponent<CanvasGroup>();

    panel.StartPosition();
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0, 300));
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    for (const Transform* t : {panel.skull.Get(), panel.coins.Get(), panel.buttonContinue.Get()})
        EXPECT_FLOAT_EQ(Scale(*t), 0);
    EXPECT_EQ(panel.coinsCount->GetText(), "0");

    panel.LoseAnim(numbers);
    Begin();
    EXPECT_NEAR(panel.Animation()->FullDuration(), 1.7, 1e-5);
    RunTo(0.5 + EARLY);
    EXPECT_GT(rect.AnchoredPosition().y, 0);
    EXPECT_LT(group.Alpha(), 1);
    RunTo(0.5 + LATE);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0));
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_LT(Scale(*panel.skull), 0.1f) << "the skull has only just started";
    RunTo(0.8 + EARLY);
    EXPECT_LT(Scale(*panel.skull), 1);
    EXPECT_FLOAT_EQ(Scale(*panel.coins), 0);
    RunTo(0.8 + LATE);
    EXPECT_FLOAT_EQ(Scale(*panel.skull), 1);
    RunTo(1.1 + EARLY);
    EXPECT_EQ(panel.CurrentCoins(), 0) << "the count starts after the coins pop in";
    RunTo(1.1 + LATE);
    EXPECT_FLOAT_EQ(Scale(*panel.coins), 1);
    // The count has run 0.05 s of its 0.3 s, a sixth. An exponential ease-out has covered 1 -
    // 2^(-10/6), about 0.68, by then, so some 10 of the 15 coins show; a linear count would show
    // only 2 or 3.
    RunTo(1.15);
    EXPECT_GT(panel.CurrentCoins(), 7) << "exponential ease-out: most of it early";
    EXPECT_LT(panel.CurrentCoins(), 15);
    RunTo(1.4 + LATE);
    EXPECT_EQ(panel.CurrentCoins(), 15);
    EXPECT_EQ(panel.coinsCount->GetText(), "+15");
    EXPECT_LT(Scale(*panel.buttonContinue), 0.1f);
    RunTo(1.7 + LATE);
    EXPECT_FLOAT_EQ(Scale(*panel.buttonContinue), 1);
}

// Horns are stored in pairs, near pair first: the even index opens to the given position and the
// odd one to its negative. The first pair moves from 0.8 to 1.1 and the second from 1.1 to 1.4.
TEST_F(PanelsTest, TheWinPanelOpensTheHornsPairByPairAndShowsThePlainContinueWithoutAVideo) {
    LoadWithCanvas(1);
    KillEnemies(2);
    WinPanelView view = BuildWinPanel(*screen);
    UIWinPanel& panel = *view.panel;
    ASSERT_EQ(panel.horns.size(), 4u);
    panel.StartPosition();
    for (const auto& horn : panel.horns) EXPECT_EQ(horn->LocalPosition(), Vector3(0, -150, 0));
    EXPECT_FLOAT_EQ(panel.buttonAdContinue->Alpha(), 0);
    EXPECT_FLOAT_EQ(Scale(*panel.buttonAdX2), 0);

    panel.WinAnim(numbers, false);
    Begin();
    // 0.5 drop, 0.3 crown, 0.3 per horn pair, 0.3 coins, 0.3 count, 0.3 continue.
    EXPECT_NEAR(panel.Animation()->FullDuration(), 0.5 + 0.3 + 0.3 * 2 + 0.9, 1e-5);
    RunTo(0.8 + EARLY);
    EXPECT_EQ(panel.horns[0]->LocalPosition(), Vector3(0, -150, 0)) << "the horns follow the crown";
    RunTo(0.8 + LATE);
    EXPECT_FLOAT_EQ(Scale(*panel.crown), 1);
    RunTo(1.1 + EARLY);
    EXPECT_EQ(panel.horns[2]->LocalPosition(), Vector3(0, -150, 0))
        << "the far pair waits its turn";
    RunTo(1.1 + LATE);
    EXPECT_EQ(panel.horns[0]->LocalPosition(), panel.nearHornsOpen);
    EXPECT_EQ(panel.horns[1]->LocalPosition(), -panel.nearHornsOpen);
    RunTo(1.4 + LATE);
    EXPECT_EQ(panel.horns[2]->LocalPosition(), panel.farHornsOpen);
    EXPECT_EQ(panel.horns[3]->LocalPosition(), -panel.farHornsOpen);
    // Horns end at 1.4, the coins pop by 1.7 and the count ends at 2.0, with two kills worth 10
    // coins. The continue button takes the last 0.3 s, to 2.3.
    RunTo(2.0 + LATE);
    EXPECT_EQ(panel.coinsCount->GetText(), "+10");
    RunTo(2.3 + LATE);
    EXPECT_FLOAT_EQ(Scale(*panel.buttonContinue), 1);
    // Goes well past the end of the sequence, so an ad button that came in late would be caught
    // too.
    Run(3);
    EXPECT_FLOAT_EQ(Scale(*panel.buttonAdX2), 0) << "no video, no double reward";
    EXPECT_FLOAT_EQ(panel.buttonAdContinue->Alpha(), 0);
}

TEST_F(PanelsTest, WithAVideoTheDoubleRewardPopsInPulsesAndItsContinueFadesIn1Point5SecondsLater) {
    LoadWithCanvas(1);
    WinPanelView view = BuildWinPanel(*screen);
    UIWinPanel& panel = *view.panel;
    // Has to happen before WinAnim, because the number of pairs sets the length: one pair fewer
    // takes 0.3 s off, so the count ends at 1.7 here and not at 2.0.
    panel.horns.resize(2);  // a single pair opens to nearHornsOpen alone
    panel.StartPosition();
    panel.WinAnim(numbers, true);
    Begin();
    // 0.5 drop, 0.3 crown, 0.3 the pair, 0.3 coins, 0.3 count; the double-reward pop 0.3,
    // the pause 1.5, the fade 0.3.
    EXPECT_NEAR(panel.Animation()->FullDuration(), 1.7 + 0.3 + 1.5 + 0.3, 1e-5);
    RunTo(1.1 + LATE);
    EXPECT_EQ(panel.horns[0]->LocalPosition(), panel.nearHornsOpen);
    EXPECT_EQ(panel.horns[1]->LocalPosition(), -panel.nearHornsOpen);
    RunTo(1.7 + LATE);
    EXPECT_EQ(panel.coinsCount->GetText(), "+0") << "no coins still reads a number";
    EXPECT_LT(Scale(*panel.buttonAdX2), 0.1f);
    RunTo(2.0);
    // The peak falls somewhere between frames, so the largest scale over the 18 frames is kept
    // instead of trusting one sample.
    float largest = 0;
    for (int i = 0; i < 18; ++i) {  // 0.3 s: the pulse's way up and part of the way down
        Frames(1);
        largest = std::max(largest, Scale(*panel.buttonAdX2));
    }
    EXPECT_NEAR(largest, 1.15f, 0.01f) << "the pulse";
    // The double reward is in place at 2.0 and the pause of 1.5 s ends at 3.5, where the fade
    // starts; it is complete at 3.8.
    RunTo(3.5 + EARLY);
    EXPECT_FLOAT_EQ(panel.buttonAdContinue->Alpha(), 0);
    RunTo(3.8 + LATE);
    EXPECT_FLOAT_EQ(panel.buttonAdContinue->Alpha(), 1);
    EXPECT_FLOAT_EQ(Scale(*panel.buttonContinue), 0) << "the plain continue never shows";
    // The pulse goes on: up to 1.15 at 0.2 s into each 1.2 s round.
    RunTo(2.0 + 1.2 * 3 + 0.2);
    EXPECT_NEAR(Scale(*panel.buttonAdX2), 1.15f, 0.02f);
    // The same round as above, 0.6 s further on: 0.8 s into its 1.2 s the pulse is over and the
    // scale is back at exactly 1.
    RunTo(2.0 + 1.2 * 3 + 0.8);
    EXPECT_FLOAT_EQ(Scale(*panel.buttonAdX2), 1) << "resting between pulses";
}

TEST_F(PanelsTest, TheRaysTurnTwentyDegreesASecondForAsLongAsThePanelLives) {
    LoadWithCanvas(1);
    WinPanelView view = BuildWinPanel(*screen);
    UIWinPanel& panel = *view.panel;
    panel.StartPosition();
    panel.WinAnim(numbers, false);
    Begin();
    // For a turn about z alone, q.z and q.w are the sine and cosine of half the angle, so doubling
    // their atan2 gives the angle back with its sign. Clockwise turns come out negative.
    auto turned = [&] {
        const Quaternion q = panel.rays->LocalRotation();
        return glm::degrees(2 * std::atan2(q.z, q.w));
    };
    RunTo(1);
    // At 20 degrees a second one frame turns a third of a degree, so the tolerance of 1.5 allows
    // for between four and five frames.
    EXPECT_NEAR(turned(), -20, 1.5);
    RunTo(4);
    EXPECT_NEAR(turned(), -80, 1.5);
    Destroy(panel.Owner());
    Frames(2);  // the rays' tween stops with them, quietly
}

TEST_F(PanelsTest, AKillLetteringRisesFadesAndGoesAfterItsLifeTime) {
    LoadWithCanvas(1);
    UILetteringKilled& lettering = BuildLetteringTemplate(world);
    // Taken from the template before any copy is made; the sideways shifts further down are
    // measured against it.
    const float coinX = lettering.coins->AnchoredPosition().x;
    RectTransform& pivot = CreateUiObject("Pivot", *screen);
    SceneObject& copy = Instantiate(lettering.Owner(), &pivot.GetTransform());
    // The Ref turns false once the object is destroyed, which is how the end of the lettering is
    // seen. The plain references to the copy and its parts must not be used after that point.
    Ref<SceneObject> first(&copy);
    Frames(1);
    const double born = Time::GameTime();
    EXPECT_EQ(copy.GetComponent<UILetteringKilled>()->coinCount->GetText(), "+5");
    RectTransform& rect = *RectTransform::Of(copy);
    CanvasGroup& group = *copy.GetComponent<CanvasGroup>();
    const float startY = rect.AnchoredPosition().y;
    ASSERT_LT(startY, -100) << "it starts below its pivot";
    Run(1.5);
    EXPECT_GT(rect.AnchoredPosition().y, startY);
    EXPECT_LT(group.Alpha(), 0.5f);
    EXPECT_GT(group.Alpha(), 0.1f);
    // Counted from birth, this stops at 2.95 s, just short of the end of the lettering's life; the
    // next 0.1 s carries it past.
    Run(born + 2.95 - Time::GameTime());
    ASSERT_TRUE(first);
    EXPECT_NEAR(rect.AnchoredPosition().y, 1, 3);
    Run(0.1);
    EXPECT_FALSE(first) << "gone after its life time";

    // The coin moves sideways by a whole number of units, -20 to 20.
    std::vector<float> offsets;
    for (int i = 0; i < 16; ++i) {
        SceneObject& another = Instantiate(lettering.Owner(), &pivot.GetTransform());
        Frames(1);
        const float offset =
            another.GetComponent<UILetteringKilled>()->coins->AnchoredPosition().x - coinX;
        EXPECT_GE(offset, -20);
        EXPECT_LE(offset, 20);
        EXPECT_FLOAT_EQ(offset, std::round(offset));
        offsets.push_back(offset);
        Destroy(another);
    }
    // Equal smallest and largest offsets would mean that all sixteen copies got the same shift, so
    // the shift has to vary from copy to copy.
    EXPECT_NE(*std::min_element(offsets.begin(), offsets.end()),
              *std::max_element(offsets.begin(), offsets.end()));
}

}  // namespace
}  // namespace hud_testing

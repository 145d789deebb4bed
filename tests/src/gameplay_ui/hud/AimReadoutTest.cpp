/*
 * Drags a finger over the input panel and checks that the player's aim, the readout beside it and
 * the shot on release agree. Input goes from the panel to the player controller, which turns the
 * pull into an angle and a power, and the readout prints those as whole numbers. BeginDrag must
 * come before DragTo, and Release ends the gesture; pulls are measured from the point where the
 * drag began, not from where the finger went down. A release then either shoots and keeps the
 * values as the previous shot, or is too weak and leaves the turn open.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"

namespace hud_testing {
namespace {

struct AimLabelCase {
    float angle, power;
    const char* angleText;
    const char* powerText;
};

TEST(AimLabels, WholeDegreesAndPercentsTowardZero) {
    // The fraction is dropped, not rounded: 0.999 gives 99%, and -19.7 gives -19, where rounding
    // down would give -20.
    const AimLabelCase cases[] = {
        {44.9f, 0.999f, "44°", "99%"},  {0, 0, "0°", "0%"},           {90, 1, "90°", "100%"},
        {-19.7f, 0.051f, "-19°", "5%"}, {0.99f, 0.0099f, "0°", "0%"},
    };
    for (const AimLabelCase& c : cases) {
        EXPECT_EQ(UITrajectoryWidget::AngleLabel(c.angle), c.angleText) << c.angle;
        EXPECT_EQ(UITrajectoryWidget::PowerLabel(c.power), c.powerText) << c.power;
    }
}

// A drag is read from where it began: the first move past the drag threshold.
struct DragCase {
    Vector2 pull;  // pixels from the drag's start
    float power;   // share of full power
    float angle;
};

class AimDragTest : public HudTest {
protected:
    BattleHudView hud;
    PlayerController* player = nullptr;
    const Vector2 press{300, 500};
    // The move of 20 pixels is enough to pass the drag threshold, so this point is the origin of
    // the pull. It is built from press and so has to be declared after it.
    const Vector2 start = press + Vector2(-20, 0);

    void SetUp() override {
        HudTest::SetUp();
        hud = LoadHud(1);
        Level& level = *Level::Instance();
        Play(level);
        player = level.GetPlayerController();
        // Full power takes a pull of half the screen's width, 270 pixels here. The expected powers
        // below are shares of that length.
        ASSERT_FLOAT_EQ(player->MaxPowerDistance(), SCREEN_WIDTH / 2);
    }
    void BeginDrag() {
        // Press and move get a frame each, so that the input system sees a finger go down before
        // it sees it travel.
        input.PointerDown(0, press);
        Frames(1);
        input.PointerMove(0, start);
        Frames(1);
    }
    void DragTo(Vector2 pull) {
        input.PointerMove(0, start + pull);
        Frames(1);
    }
    void Release(Vector2 pull) {
        input.PointerUp(0, start + pull);
        Frames(1);
    }
    float Scale() const { return hud.aimReadout->GetTransform().LocalScale().x; }
};

TEST_F(AimDragTest, TheDragOnTheInputPanelAimsThePlayerAndTheReadoutShowsIt) {
    EXPECT_FLOAT_EQ(Scale(), 0) << "hidden until aiming";
    BeginDrag();
    ASSERT_TRUE(player->Touch()) << "the panel passed the begin of the drag on";
    const float quarter = SCREEN_WIDTH / 4.0f;
    // The shot points opposite to the pull, and power is the pull's length over 270, capped at 1.
    // With a quarter of 135, (-135, -135) is 190.9 long, so 190.9 / 270 = 0.7071 at 45°. Pulling
    // up instead would give -45°, which is held at -20°.
    const DragCase cases[] = {
        {{-quarter, 0}, 0.5f, 0},                // sideways: flat, a quarter width is half power
        {{0, -2 * quarter}, 1, 90},              // straight down, half the width: full power
        {{0, -4 * quarter}, 1, 90},              // further still: power stays full
        {{-quarter, -quarter}, 0.7071068f, 45},  // down and back
        {{-quarter, quarter}, 0.7071068f, -20},  // upwards: held at the lowest angle
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pull.x << ", " << c.pull.y);
        DragTo(c.pull);
        EXPECT_NEAR(player->Power() / player->maxPower, c.power, 1e-4);
        EXPECT_NEAR(player->Angle(), c.angle, 1e-3);
        // Despite its name, percentText carries the angle; the percentage is in powerText.
        EXPECT_EQ(hud.aimReadout->percentText->GetText(),
                  UITrajectoryWidget::AngleLabel(player->Angle()));
        EXPECT_EQ(hud.aimReadout->powerText->GetText(),
                  UITrajectoryWidget::PowerLabel(player->Power() / player->maxPower));
    }
    Run(0.6);
    EXPECT_NEAR(Scale(), 1, 1e-3) << "popped in";
    EXPECT_FALSE(hud.aimReadout->previousGroup->ActiveSelf()) << "no shot yet";
}

TEST_F(AimDragTest, TheReleaseLoosesTheVolleyKeepsTheShotsValuesAndHidesTheReadout) {
    int volleys = 0;
    player->OnShoot += [&](const BarragePtr&) { ++volleys; };
    BeginDrag();
    const Vector2 pull(-100, -120);
    DragTo(pull);
    // The texts are copied before the release, so that the previous-shot labels can be compared
    // with what was shown while aiming.
    const std::string angle = hud.aimReadout->percentText->GetText();
    const std::string power = hud.aimReadout->powerText->GetText();
    Run(0.6);
    Release(pull);
    EXPECT_EQ(volleys, 1);
    // Shooting is blocked as soon as the volley leaves, so a second drag cannot loose another in
    // the same turn.
    EXPECT_TRUE(player->BlockShooting());
    EXPECT_TRUE(hud.aimReadout->previousGroup->ActiveSelf());
    EXPECT_EQ(hud.aimReadout->previousAngleText->GetText(), angle);
    EXPECT_EQ(hud.aimReadout->previousPowerText->GetText(), power);
    EXPECT_FLOAT_EQ(hud.aimReadout->PreviousAngle(), player->Angle());
    Run(0.35);
    EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(AimDragTest, AWeakReleaseLoosesNothingAndTheTurnGoesOn) {
    int volleys = 0;
    player->OnShoot += [&](const BarragePtr&) { ++volleys; };
    BeginDrag();
    // That is 13.5 of 270 pixels. The limit itself does not shoot: a volley needs more than 5 %.
    const Vector2 pull(-0.05f * SCREEN_WIDTH / 2, 0);  // exactly 5 % of full power
    DragTo(pull);
    Release(pull);
    EXPECT_EQ(volleys, 0);
    EXPECT_FALSE(player->BlockShooting());
    EXPECT_FALSE(hud.aimReadout->previousGroup->ActiveSelf());
}

TEST_F(AimDragTest, DragsDuringTheEnemysTurnReachTheControllerButAimNothing) {
    BeginDrag();
    DragTo(Vector2(-200, -150));
    Release(Vector2(-200, -150));
    // The first shot ends the player's turn, and the controller is switched off some time after
    // it. Dragging earlier would test the wrong turn.
    ASSERT_TRUE(RunUntil([&] { return !player->IsActiveAndEnabled(); }, 30));
    const std::string shown = hud.aimReadout->percentText->GetText();
    BeginDrag();
    // This pull differs from the first in angle and power, so an unchanged text proves that it was
    // ignored and not just equal.
    DragTo(Vector2(0, -200));
    EXPECT_FALSE(player->Touch());
    EXPECT_EQ(hud.aimReadout->percentText->GetText(), shown);
    Release(Vector2(0, -200));
}

}  // namespace
}  // namespace hud_testing

/*
 * Drives a player controller with drags and releases and checks the aim, the shots and the
 * trajectory rows that follow. A drag sets angle and power and announces them through UpdateAim; a
 * release above five percent of full power looses one barrage and raises EndAim. After that shot
 * the controller ignores drags until it has been disabled and enabled again, which is how a turn
 * ends and the next begins. The fixture records the events, so tests can count what was announced
 * as well as read the controller's state.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "framework/PlayerInfo.h"
#include "gameplay/battle/Trajectory.h"
#include "gameplay/battle/UnitStats.h"
#include "gameplay/side/PlayerController.h"
#include "src/gameplay/side/SideScene.h"

using namespace side_testing;

namespace {

// An odd width tells the two ways of halving apart: 801 / 2 is 400 in whole numbers but 400.5 in
// floating point.
constexpr int PLAYER_SCREEN_WIDTH = 801;
// Half of it, rounded towards zero.
constexpr float PLAYER_FULL_DRAG = 400;
const Vector2 PLAYER_DRAG_START{500, 300};

class PlayerControllerTest : public SideWorld {
protected:
    PlayerController* player = nullptr;
    std::vector<BarragePtr> shots;
    int endAims = 0;
    std::vector<std::pair<float, float>> aims;

    void SetUp() override {
        SideWorld::SetUp();
        // The size must be set before the controller comes alive, because the drag length for full
        // power is taken from it at creation and not looked up again for each drag.
        world.System<InputSystem>().SetScreenSize(PLAYER_SCREEN_WIDTH, 600);
        SceneObject& o = Make("Player");
        // The object stays inactive until its three rows are assigned, so the controller's
        // start-up finds them and can hide them.
        o.SetActive(false);
        player = &o.AddComponent<PlayerController>();
        player->SetEnabled(false);
        player->trajectory = &Row("Trajectory");
        player->ghostTrajectory = &Row("Ghost Trajectory");
        player->correctTrajectory = &Row("Correct Trajectory");
        o.SetActive(true);
        player->OnShoot += [this](BarragePtr b) { shots.push_back(std::move(b)); };
        player->EndAim += [this] { ++endAims; };
        player->UpdateAim += [this](float angle, float power) { aims.emplace_back(angle, power); };
        SeatPlayer(*player, 4, {-30, 0, 0});
    }

    Trajectory& Row(const char* name) { return Make(name).AddComponent<Trajectory>(); }
    static bool Shown(const Ref<Trajectory>& row) { return row->Owner().ActiveSelf(); }

    // One begin and one move, which makes an enabled controller raise UpdateAim once. `by` is the
    // offset from the start point, not a screen position.
    void Drag(const Vector2& by) {
        player->OnBeginDrag(PLAYER_DRAG_START);
        player->OnDrag(PLAYER_DRAG_START + by);
    }
    // The position passed here does not matter to the shot: it keeps the angle and power of the
    // last move, so zero will do.
    void Release() { player->OnEndDrag(Vector2(0)); }
};

// One drag and the aim it must give: `by` in pixels, `angle` in degrees and `powerFraction` as a
// share of maxPower.
struct DragCase {
    const char* what;
    Vector2 by;
    float angle;
    float powerFraction;
};

// GoogleTest finds this overload through the argument's namespace and prints the case in words
// instead of as raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.what;
}

class PlayerDrag : public PlayerControllerTest, public testing::WithParamInterface<DragCase> {};

}  // namespace

TEST_P(PlayerDrag, TheDragsLengthGivesThePowerAndItsDirectionTheAngle) {
    const DragCase& c = GetParam();
    player->SetEnabled(true);
    Drag(c.by);
    EXPECT_NEAR(player->Angle(), c.angle, 1e-3f);
    EXPECT_NEAR(player->Power(), c.powerFraction * player->maxPower, 1e-4f);
    ASSERT_EQ(aims.size(), 1u);
    EXPECT_NEAR(aims[0].first, c.angle, 1e-3f);
    EXPECT_NEAR(aims[0].second, c.powerFraction, 1e-5f);
    // The sign flips between the aim and the spine: a drag that aims at 45 degrees gives every
    // unit an AimAngle().z of -45.
    for (const Ref<Unit>& unit : player->Units())
        EXPECT_NEAR(unit->AimAngle().z, -c.angle, 1e-3f) << "every spine bends to the angle";
    ASSERT_TRUE(player->trajectory->Path().has_value());
    EXPECT_EQ(player->trajectory->Path()->Speed(), player->Power());
    EXPECT_TRUE(Shown(player->trajectory));
}

// Power is the drag's length over 400, held at 1: {100, -100} is 141.42 long and gives 0.35355,
// while 800 pixels give 1 and not 2. Pulling down counts as a positive angle, and a level pull to
// either side gives 0. A pull straight up stops at -20, and a drag without length gives angle 0
// although it has no direction.
INSTANTIATE_TEST_SUITE_P(
    Drags, PlayerDrag,
    testing::Values(DragCase{"half the screen width sideways", {PLAYER_FULL_DRAG, 0}, 0, 1},
                    DragCase{"a quarter of it backwards", {-PLAYER_FULL_DRAG / 2, 0}, 0, 0.5f},
                    DragCase{"the whole width", {2 * PLAYER_FULL_DRAG, 0}, 0, 1},
                    DragCase{"straight up, clamped to minAngle", {0, 100}, -20, 0.25f},
                    DragCase{"straight down", {0, -100}, 90, 0.25f},
                    DragCase{"down and sideways alike", {100, -100}, 45, 0.3535534f},
                    DragCase{"no length at all", {0, 0}, 0, 0}));

TEST_F(PlayerControllerTest, FullPowerIsHalfTheScreenWidthTakenAtCreation) {
    EXPECT_EQ(player->MaxPowerDistance(), PLAYER_FULL_DRAG);
    EXPECT_FALSE(Shown(player->trajectory)) << "hidden at creation";
    EXPECT_FALSE(Shown(player->correctTrajectory));
    // With the distance set to 100 a 50-pixel drag is half power; against the 400 taken at
    // creation it would be only an eighth.
    player->SetMaxPowerDistance(100);
    player->SetEnabled(true);
    Drag({50, 0});
    EXPECT_FLOAT_EQ(player->Power(), player->maxPower / 2);
}

TEST_F(PlayerControllerTest, AReleaseAtFivePercentLoosesNothingAndTheTurnGoesOn) {
    player->SetEnabled(true);
    // 0.05 * 400 is 20 pixels, exactly on the limit, and that still counts as too weak. The 24
    // pixels of the second drag are 0.06 and shoot.
    Drag({0.05f * PLAYER_FULL_DRAG, 0});
    ASSERT_FLOAT_EQ(player->Power() / player->maxPower, 0.05f);
    Release();
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(endAims, 0);
    EXPECT_FALSE(Shown(player->trajectory));
    EXPECT_FALSE(player->BlockShooting());
    EXPECT_FALSE(player->Touch());

    Drag({0.06f * PLAYER_FULL_DRAG, 0});
    Release();
    EXPECT_EQ(shots.size(), 1u) << "the next drag still shoots";
}

TEST_F(PlayerControllerTest, AReleaseLoosesOneVolleyAlongTheAimAndLaterDragsAreIgnored) {
    player->SetEnabled(true);
    // These references turn false once their arrow is destroyed, so they can still be asked about
    // it after the shot, where a raw pointer could not.
    std::vector<Ref<Arrow>> onBows;
    for (const Ref<Unit>& unit : player->Units()) {
        ASSERT_NE(unit->AimArrow(), nullptr) << "the turn begins with arrows on the bows";
        onBows.emplace_back(unit->AimArrow());
    }
    EXPECT_TRUE(Shown(player->ghostTrajectory));

    // The drag is about 360.6 pixels long, so power is about 0.90 of the maximum. The angle is
    // about 33.7 degrees, from 200 down over 300 sideways.
    Drag({-300, -200});
    const float angle = player->Angle();
    const float power = player->Power();
    Release();
    ASSERT_EQ(shots.size(), 1u);
    const ProjectilePath& path = shots[0]->ReferencePath();
    EXPECT_EQ(path.Angle(), angle);
    EXPECT_EQ(path.Speed(), power);
    EXPECT_EQ(path.StartPoint(), player->ShootPosition());
    EXPECT_EQ(shots[0], player->CurrentBarrage());
    ASSERT_TRUE(player->ghostTrajectory->Path().has_value());
    EXPECT_EQ(player->ghostTrajectory->Path()->Speed(), power) << "the ghost shows the shot";
    EXPECT_FALSE(Shown(player->trajectory));
    EXPECT_EQ(endAims, 1);
    EXPECT_TRUE(player->BlockShooting());
    Frames(1);
    for (const Ref<Arrow>& arrow : onBows) EXPECT_FALSE(arrow) << "the display arrows are gone";

    // The second drag points elsewhere, so had it been accepted it would show as another
    // UpdateAim, a changed angle or a second barrage.
    const size_t aimed = aims.size();
    Drag({100, -350});
    Release();
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(aims.size(), aimed);
    EXPECT_EQ(player->Angle(), angle);

    // The next turn takes drags again.
    player->SetEnabled(false);
    EXPECT_FALSE(Shown(player->ghostTrajectory));
    player->SetEnabled(true);
    Drag({-300, -100});
    Release();
    EXPECT_EQ(shots.size(), 2u);
}

TEST_F(PlayerControllerTest, ADisabledControllerTakesNoDrag) {
    Drag({-300, -200});
    Release();
    EXPECT_TRUE(aims.empty());
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(player->Power(), 0);
}

TEST_F(PlayerControllerTest, SetupGivesTheStoredGearLevelAndAimsFromAboveTheSquadsMiddle) {
    // SeatPlayer has already run Setup once with the gear level stored at that time. The damage is
    // therefore read after storing 3 but before the second Setup, which is the call that brings
    // the new level to the units.
    Vantrel::PlayerInfo::Instance().SetGearLevel(3);
    const float damage = player->Units()[0]->GetArrowDamage();
    player->Setup();
    EXPECT_GT(player->Units()[0]->GetArrowDamage(), damage);
    EXPECT_FLOAT_EQ(player->Units()[0]->Owner().GetComponent<UnitStats>()->DamageMultiplier(),
                    1 + 3 * player->Units()[0]->Owner().GetComponent<UnitStats>()->damagePerLevel);

    // The bounds start inverted, so the first unit replaces both. Their middle is the centre of
    // the box around the squad and not the average position: units at x 0, 0 and 6 give 3, not 2.
    Vector3 low(1e9f), high(-1e9f);
    for (const Ref<Unit>& u : player->Units()) {
        low = glm::min(low, u->GetTransform().Position());
        high = glm::max(high, u->GetTransform().Position());
    }
    const Vector3 middle = (low + high) / 2.0f;
    EXPECT_NEAR(glm::distance(player->UnitsMiddlePoint(), middle), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(player->ShootPosition(), middle + Vector3(0, 3, 0)), 0, 1e-4f);
}

TEST_F(PlayerControllerTest, TheSuggestedShotLandsOnThePointAtFortyFiveDegrees) {
    const Vector3 point(40, 2, 0);
    player->ShowCorrectTrajectoryToPoint(point);
    EXPECT_TRUE(Shown(player->correctTrajectory));
    const ProjectilePath& path = *player->correctTrajectory->Path();
    EXPECT_EQ(path.Angle(), 45);
    EXPECT_EQ(path.StartPoint(), player->ShootPosition());
    // Horizontal speed is the launch speed times cos 45 and stays constant in flight, so the
    // distance along x divided by it gives the time of arrival. Evaluating the path at that time
    // must then match the height as well.
    float t = std::abs(point.x - path.StartPoint().x) /
              (std::cos(45 * math::DEG2RAD) * path.Speed());
    EXPECT_NEAR(glm::distance(path.Evaluate(t), point), 0, 1e-3f);
    player->HideCorrectTrajectory();
    EXPECT_FALSE(Shown(player->correctTrajectory));
}

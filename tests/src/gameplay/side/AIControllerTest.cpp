/*
 * Sets an enemy side against a player side on level ground and checks how it aims, when it draws
 * and looses, and how a total power is shared among its units. Build makes both sides and records
 * volleys with their times, Turn enables the enemy until a volley is out, and AimError works out
 * from the volley's path where it would land. A test that builds again calls ClearSides first.
 * With the spread at 0 the distance alone decides the speed, which the timing tests use to choose
 * a draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include "engine/core/Time.h"
#include "gameplay/battle/UnitStats.h"
#include "gameplay/side/AIController.h"
#include "gameplay/side/PlayerController.h"
#include "src/gameplay/side/SideScene.h"

using namespace side_testing;

namespace {

// The distance a level shot at `angle` carries at `speed`.
float AiRange(float speed, float angle) {
    // Turns the aiming round: a test picks the speed it wants and sets the castles this far apart,
    // so that an exact shot needs that speed.
    return speed * speed * std::sin(2 * angle * math::DEG2RAD) / ProjectilePath::GRAVITY;
}

class AIControllerTest : public SideWorld {
protected:
    // The world owns both sides. The pointers are null before Build and must not be used between
    // ClearSides and the next Build.
    PlayerController* player = nullptr;
    AIController* enemy = nullptr;
    std::vector<BarragePtr> shots;
    // Entry i is the game time of shots[i], so the two lists are filled and cleared together.
    std::vector<double> shotTimes;

    // Both castles on level ground, the enemy's `distance` along +x.
    void Build(float distance, int enemyUnits = 999) {
        player = &MakeSide<PlayerController>("Player");
        SeatPlayer(*player, 3);
        enemy = &MakeSide<AIController>("Enemy");
        SeatEnemy(*enemy, {distance, 0, 0}, enemyUnits);
        enemy->playerSide = player;
        enemy->OnShoot += [this](BarragePtr b) {
            shots.push_back(std::move(b));
            shotTimes.push_back(Time::GameTime());
        };
    }

    // Enables the enemy for one turn until it has loosed, and returns the seconds it took.
    double Turn() {
        const size_t before = shots.size();
        const double start = Time::GameTime();
        enemy->SetEnabled(true);
        // Steps frame by frame, so the enemy is disabled right after the frame in which it shot.
        // 300 frames, 5 seconds at 60 per second, bound the wait.
        for (int frame = 0; frame < 300 && shots.size() == before; ++frame) Frames(1);
        EXPECT_EQ(shots.size(), before + 1) << "one volley a turn";
        enemy->SetEnabled(false);
        return shotTimes.back() - start;
    }

    // Both sides leave the scene, castles and units with them, for the next Build.
    void ClearSides() {
        for (SideController* side : {static_cast<SideController*>(player),
                                     static_cast<SideController*>(enemy)}) {
            // Units and castle are reached through their side, so the side itself is destroyed
            // last.
            for (const Ref<Unit>& unit : side->Units()) world.Destroy(unit->Owner());
            world.Destroy(side->Castle()->Owner());
            world.Destroy(side->Owner());
        }
        Frames(1);
    }

    // Where a loosed volley's aimed path comes down to its own height, less the player's castle.
    float AimError(const Barrage& volley) const {
        const ProjectilePath& path = volley.ReferencePath();
        // The flight time back to launch height, 2 * v * sin(angle) / g.
        float landing =
            2 * path.Speed() * std::sin(path.Angle() * math::DEG2RAD) / ProjectilePath::GRAVITY;
        // The enemy shoots towards -x, so a positive error is a short shot and a negative one has
        // gone past the castle.
        return path.Evaluate(landing).x - player->Castle()->GetTransform().Position().x;
    }
};

struct SpreadCase {
    float distance;
    float error;  // at the default spread of 50
};

// GoogleTest finds this function through the type's namespace and uses it to print the case, so it
// has to stay beside the struct.
void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << "castles " << c.distance << " apart";
}

class AISpread : public AIControllerTest, public testing::WithParamInterface<SpreadCase> {};

}  // namespace

TEST_P(AISpread, TheFirstVolleyMissesByExactlyTheErrorAndLaterOnesStayWithinIt) {
    const SpreadCase& c = GetParam();
    Build(c.distance);
    ASSERT_EQ(enemy->spread, 50);
    Turn();
    ASSERT_EQ(enemy->ShotsCount(), 1);
    // Takes the size alone, since the first volley may fall to either side.
    EXPECT_NEAR(std::abs(AimError(*shots[0])), c.error, 1e-2f);

    std::set<int> errors;
    for (int i = 0; i < 6; ++i) {
        Turn();
        float error = AimError(*shots.back());
        EXPECT_LE(std::abs(error), c.error + 1e-2f);
        // Whole hundredths keep float noise from passing as a different error.
        errors.insert(int(std::round(error * 100)));
    }
    EXPECT_GT(errors.size(), 1u) << "later volleys draw their error afresh";
    EXPECT_EQ(enemy->ShotsCount(), 7);
}

// The rows fit half the distance, capped at the spread: 50 gives 25, 100 gives 50, and 150 would
// give 75 but stops at 50.
INSTANTIATE_TEST_SUITE_P(Distances, AISpread,
                         testing::Values(SpreadCase{50, 25}, SpreadCase{100, 50},
                                         SpreadCase{150, 50}));

TEST_F(AIControllerTest, TheFirstVolleyIsShortOrLongByChance) {
    std::set<bool> longShots;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Random::InitState(seed);
        // A new enemy for each seed, because the full-size error belongs to its first volley.
        Build(80, 2);
        Turn();
        longShots.insert(AimError(*shots.back()) < 0);
        ClearSides();
    }
    EXPECT_EQ(longShots.size(), 2u);
}

TEST_F(AIControllerTest, ItWaitsASecondWithArrowsOnTheBowsThenDrawsAndLooses) {
    Build(AiRange(15, 50));
    enemy->spread = 0;
    std::vector<float> drawn;
    enemy->Units()[0]->OnUpdateAim += [&](float power) { drawn.push_back(power); };
    enemy->SetEnabled(true);
    Frames(1);
    for (const Ref<Unit>& unit : enemy->Units())
        ASSERT_NE(unit->AimArrow(), nullptr) << "display arrows from the start of the turn";
    // Holds the arrow so that its removal can be seen after the volley.
    Ref<Arrow> shown(enemy->Units()[0]->AimArrow());
    Seconds(0.9);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(drawn.empty()) << "no draw during the first second";
    for (int frame = 0; frame < 120 && shots.empty(); ++frame) Frames(1);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->ReferencePath().Speed(), 15, 1e-3f);
    EXPECT_EQ(shots[0]->ReferencePath().Angle(), 50);
    Frames(1);
    EXPECT_FALSE(shown) << "the display arrows go when the volley is loosed";
    EXPECT_FALSE(shots[0]->Ended());
}

TEST_F(AIControllerTest, TheShownDrawRisesToSpeedOverThirtyWithinHalfASecond) {
    struct DrawCase {
        float speed;
        float shownCap;  // the draw at which the display stops
        double seconds;  // drawing time
    };
    // The draw is speed / 30, capped at 1, and takes half a second in full: 15 gives 0.5 in 0.25
    // s, while 40 would give 1.33 and is held at 1 for 0.5 s.
    for (const DrawCase& c : {DrawCase{15, 0.5f, 0.25}, DrawCase{40, 1, 0.5}}) {
        SCOPED_TRACE(c.speed);
        shots.clear();
        shotTimes.clear();
        Build(AiRange(c.speed, 50), 2);
        enemy->spread = 0;
        std::vector<float> drawn;
        enemy->Units()[0]->OnUpdateAim += [&](float power) { drawn.push_back(power); };
        double took = Turn();
        const double frame = 1.0 / 60;
        EXPECT_NEAR(took, AIController::PRE_AIM_WAIT + c.seconds, 1.5 * frame);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), 0);
        EXPECT_LT(drawn.back(), c.shownCap);
        // The last value shown may lag the cap by up to 2.5 frames. With half a second for a full
        // draw that is about 0.083, so at speed 15 it must lie above 0.417.
        EXPECT_GT(drawn.back(), c.shownCap - 2.5f * float(frame) / AIController::AIM_TIME_CAP);
        for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GT(drawn[i], drawn[i - 1]);
        ClearSides();
    }
}

namespace {

struct PowerCase {
    float perUnit;  // power ÷ units × 1.1
    float health;
    float damage;
};

void PrintTo(const PowerCase& c, std::ostream* os) {
    *os << "p = " << c.perUnit;
}

class AIPower : public AIControllerTest, public testing::WithParamInterface<PowerCase> {};

// A total power whose share per unit comes out exactly `perUnit` in float arithmetic.
float PowerFor(float perUnit, int units) {
    // Multiplying back by 1.1 can miss the wanted share by a rounding step, and a share such as
    // 7.5 tests rounding only if it is hit exactly. The loop moves the power one float at a time
    // towards it.
    float power = perUnit * float(units) / 1.1f;
    for (int i = 0; i < 64 && power / float(units) * 1.1f != perUnit; ++i)
        power = std::nextafter(power, power / float(units) * 1.1f < perUnit ? 1e9f : 0.0f);
    EXPECT_EQ(power / float(units) * 1.1f, perUnit);
    return power;
}

}  // namespace

// A share of 7.5 gives 5 health and 2.5 damage, rounded to 2, while 4.5 gives 3 and 1.5, also
// rounded to 2. For 10.5 the 3.5 becomes 4. At 1.2 the health of 0.8 rounds up to 1 and the damage
// falls to 0.
TEST_P(AIPower, EveryUnitTakesTwoThirdsAsHealthAndTheRestAsDamageRoundedHalfToEven) {
    const PowerCase& c = GetParam();
    Build(80, 2);
    ASSERT_EQ(enemy->Units().size(), 2u);
    enemy->SetPower(PowerFor(c.perUnit, 2));
    for (const Ref<Unit>& unit : enemy->Units()) {
        const UnitStats& stats = *unit->Owner().GetComponent<UnitStats>();
        EXPECT_TRUE(stats.Overriden());
        EXPECT_EQ(unit->Health(), c.health);
        EXPECT_EQ(unit->GetArrowDamage(), c.damage);
    }
    EXPECT_EQ(enemy->TotalHealth(), 2 * c.health);
    // The reported power adds up the rounded values, so it can differ from the power set: a share
    // of 7.5 for two units is set as about 13.6 and read back as 14.
    EXPECT_EQ(enemy->GetPower(), 2 * (c.health + c.damage));
}

INSTANTIATE_TEST_SUITE_P(Shares, AIPower,
                         testing::Values(PowerCase{15, 10, 5}, PowerCase{7.5f, 5, 2},
                                         PowerCase{4.5f, 3, 2}, PowerCase{10.5f, 7, 4},
                                         PowerCase{1.2f, 1, 0}));

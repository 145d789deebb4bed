/*
 * Checks the step from a chosen shot to the finger stroke that produces it. InverseDrag works
 * backwards from an aim to a stroke, so the tests run the stroke forwards again and expect the
 * same aim: first through ByTheDragRules, a separate copy of the forward rules, and finally
 * through a real PlayerController fed with drag events. If the controller's rules change, that
 * last test is the one that notices, and the copy here must follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "autoplay/InverseDrag.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/side/PlayerController.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;
using engine::Vector2;

namespace {

// The player's drag rules as they are written for a finger: the drag vector d
// from where it began; power = clamp(|d| / (width div 2) × maxPower); angle =
// clamp(asin(−d̂.y)); a drag of no length gives neither.
Aim ByTheDragRules(Vector2 begin, Vector2 end, int screenWidth, const AimLimits& limits) {
    Vector2 d = end - begin;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Whole-number division comes first, so a width of 541 gives 270 and not 270.5.
    float maxPowerDistance = float(screenWidth / 2);
    float power = std::clamp(length / maxPowerDistance * limits.maxPower, 0.0f, limits.maxPower);
    // A drag of no length would divide zero by zero; it counts as level instead, and its power is
    // 0 as well.
    float up = length > 0 ? d.y / length : 0;
    // Pulling towards smaller y raises the angle. The arcsine sees only the vertical part, so a
    // pull to the left and its mirror image to the right give the same angle; the side has to be
    // checked separately.
    float angle = std::clamp(std::asin(-up) * 57.29577951308232f, limits.minAngle, limits.maxAngle);
    return {angle, power};
}

}  // namespace

TEST(InverseDrag, TheDragRulesGiveTheChosenShotBack) {
    struct Case {
        float angle, power;
        int screenWidth;
    };
    const Case cases[] = {
        {40, 14, 540}, {90, 20, 540}, {-20, 5, 540}, {0, 10, 540},
        {12.5f, 1.2f, 540}, {67.3f, 19.99f, 1080}, {33, 20, 541},
    };
    const Vector2 begin(400, 520);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees, power " << c.power << ", width "
                                        << c.screenWidth);
        DragRules rules = DragRules::ForScreenWidth(c.screenWidth);
        DragStroke stroke = InverseDrag::For({c.angle, c.power}, rules, begin);
        EXPECT_EQ(stroke.begin, begin);
        Aim back = ByTheDragRules(stroke.begin, stroke.end, c.screenWidth, rules.limits);
        EXPECT_NEAR(back.angle, c.angle, 1e-3f);
        EXPECT_NEAR(back.power, c.power, 1e-4f);
        // Pulled back, away from the enemy, never towards it.
        EXPECT_LE(stroke.end.x, begin.x + 1e-3f);
    }
}

TEST(InverseDrag, FullPowerIsHalfTheScreenWidthAndHalfPowerAQuarter) {
    DragRules rules = DragRules::ForScreenWidth(541);  // half of it rounds down to 270
    DragStroke full = InverseDrag::For({0, rules.limits.maxPower}, rules, {500, 500});
    EXPECT_NEAR(full.begin.x - full.end.x, 270, 1e-3f);
    // At 90 degrees the whole pull is vertical: half of 270 is 135, and x does not move.
    DragStroke half = InverseDrag::For({90, rules.limits.maxPower / 2}, rules, {500, 500});
    EXPECT_NEAR(half.begin.y - half.end.y, 135, 1e-3f);
    EXPECT_NEAR(half.end.x, 500, 1e-3f);
}

TEST(InverseDrag, ShotsBeyondTheLimitsComeBackAtTheLimits) {
    DragRules rules;
    const Vector2 begin(400, 500);
    struct Case {
        Aim asked, given;
    };
    // A power of −4 becomes 0, which leaves a stroke of no length. The direction is lost with it,
    // so the angle comes back as 0 and not as the 30 asked for.
    for (const Case& c : {Case{{120, 30}, {90, 20}}, Case{{-45, 8}, {-20, 8}},
                          Case{{30, -4}, {0, 0}}}) {
        DragStroke stroke = InverseDrag::For(c.asked, rules, begin);
        Aim back = ByTheDragRules(stroke.begin, stroke.end, 540, rules.limits);
        EXPECT_NEAR(back.angle, c.given.angle, 1e-3f) << c.asked.angle;
        EXPECT_NEAR(back.power, c.given.power, 1e-4f) << c.asked.power;
    }
}

TEST(InverseDrag, TheFingerMovesOutwardAlongTheStrokeAndEndsOnItsEnd) {
    DragStroke stroke{{400, 500}, {200, 380}};
    for (int events : {1, 2, 8}) {
        auto positions = InverseDrag::Positions(stroke, events);
        ASSERT_EQ(positions.size(), size_t(events));
        // Compared exactly: rounding on the way must not leave the finger beside the end, where
        // the shot would be slightly different.
        EXPECT_EQ(positions.back(), stroke.end);
        // The huge first value lets the first step be of any length; later steps are held to the
        // one before.
        float previous = 0, previousStep = 1e9f;
        for (const Vector2& p : positions) {
            float along = glm::length(p - stroke.begin);
            EXPECT_GT(along, previous);
            // On the line from begin to end.
            Vector2 d = stroke.end - stroke.begin, q = p - stroke.begin;
            // The cross product is the distance off the line times the stroke's length, here about
            // 233, so 0.01 allows far less than a thousandth of a pixel.
            EXPECT_NEAR(d.x * q.y - d.y * q.x, 0, 1e-2f);
            // Slowing down into the end.
            EXPECT_LE(along - previous, previousStep + 1e-3f);
            previousStep = along - previous;
            previous = along;
        }
    }
    // Asking for no events still gives one position.
    EXPECT_EQ(InverseDrag::Positions(stroke, 0).size(), 1u);
}

namespace {

// A player's side on its turn, with no squad: enough to read what a drag sets.
class InverseDragOnThePlayersSide : public testing_support::HeadlessWorld {
protected:
    PlayerController& side = Make("player").AddComponent<PlayerController>();
    InverseDragOnThePlayersSide() { world.System<engine::PhysicsWorld>(); }
};

}  // namespace

TEST_F(InverseDragOnThePlayersSide, AStrokePlayedThroughItsDragEventsSetsTheChosenShot) {
    side.SetMaxPowerDistance(float(540 / 2));
    // The limits are read from the controller itself, so stroke and controller work from the same
    // numbers.
    DragRules rules{side.MaxPowerDistance(), {side.minAngle, side.maxAngle, side.maxPower}};
    for (Aim aim : {Aim{40, 14}, Aim{88, 20}, Aim{-15, 3}, Aim{0, 9.5f}}) {
        DragStroke stroke = InverseDrag::For(aim, rules, {400, 520});
        side.OnBeginDrag(stroke.begin);
        for (const Vector2& p : InverseDrag::Positions(stroke, 6)) side.OnDrag(p);
        EXPECT_NEAR(side.Angle(), aim.angle, 1e-3f);
        EXPECT_NEAR(side.Power(), aim.power, 1e-4f);
        // A release would loose the volley; this stays an aim.
        side.OnDrag(stroke.begin);
        side.OnEndDrag(stroke.begin);
        EXPECT_FALSE(side.BlockShooting());
    }
}

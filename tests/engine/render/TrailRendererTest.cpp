/*
 * Moves an object with a trail from frame to frame and checks which points the trail adds, keeps
 * and drops; positions are sampled during Frames.
 */
#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "support/HeadlessWorld.h"

using namespace engine;

class Trail : public testing_support::HeadlessWorld {
protected:
    TrailRenderer& trail = Make("arrow").AddComponent<TrailRenderer>();
};

TEST_F(Trail, DropsAPointOnlyAfterMovingTheMinimumDistance) {
    trail.SetMinVertexDistance(1);
    // Long enough that no point expires and only distance decides.
    trail.SetTime(100);
    Frames(1);
    EXPECT_EQ(trail.PositionCount(), 1);
    trail.GetTransform().SetPosition({0.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(trail.PositionCount(), 1);
    // Distance counts from the last kept point at 0, giving 1.2. From the skipped position at 0.5
    // it would be only 0.7, too short.
    trail.GetTransform().SetPosition({1.2f, 0, 0});
    Frames(1);
    EXPECT_EQ(trail.PositionCount(), 2);
    EXPECT_EQ(trail.GetPosition(1), Vector3(1.2f, 0, 0));
}

TEST_F(Trail, PointsOlderThanTheTrailTimeFallAway) {
    trail.SetTime(0.5f);
    for (int i = 0; i < 60; ++i) {
        trail.GetTransform().Translate({1, 0, 0});
        Frames(1);
    }
    // 0.5 s at 60 frames a second.
    EXPECT_NEAR(trail.PositionCount(), 31, 1);
    // With emission off no new points replace the old ones, and one second outlasts their 0.5 s.
    trail.SetEmitting(false);
    Seconds(1);
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(Trail, AnObjectComingBackDoesNotDrawAStreakFromWhereItWas) {
    trail.GetTransform().Translate({5, 0, 0});
    Frames(3);
    trail.Owner().SetActive(false);
    // Moved while switched off: points kept from before would be joined to the new place.
    trail.GetTransform().SetPosition({100, 0, 0});
    trail.Owner().SetActive(true);
    Frames(1);
    ASSERT_EQ(trail.PositionCount(), 1);
    EXPECT_EQ(trail.GetPosition(0), Vector3(100, 0, 0));
}

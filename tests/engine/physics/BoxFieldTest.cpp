/*
 * Runs the shared field of crates and tiles until the crates settle, then checks box overlaps
 * against the tiles' own bounds and rays against the layers of what they hit. The scene is built
 * as a member of the fixture, from the world its base class has already made.
 */
#include <array>

#include "BoxField.h"
#include "PhysicsFixture.h"

using namespace engine;

class BoxFieldScene : public testing_support::PhysicsFixture {
protected:
    box_field::Scene scene = box_field::Build(world);
};

TEST_F(BoxFieldScene, CratesSettleOnTheTilesAndQueriesMatchTheGeometry) {
    Seconds(3);
    EXPECT_EQ(physics.BodyCount(), box_field::CRATES);
    EXPECT_EQ(physics.StaticCount(), box_field::TILES);
    int resting = 0;
    for (Rigidbody* crate : scene.crates) {
        float y = crate->Position().y;
        EXPECT_GT(y, 0.3f) << "no crate sinks into the field";
        // A crate lying flat on a tile has its centre at 0.5; one lying on another would be at
        // 1.5.
        EXPECT_LT(y, 1.0f);
        resting += crate->IsSleeping() || glm::length(crate->Velocity()) < 0.05f;
    }
    EXPECT_GT(resting, box_field::CRATES * 9 / 10);

    // The tiles are axis-aligned, so an axis-aligned overlap must report exactly
    // the tiles whose boxes intersect it.
    std::array<Collider*, 1000> found{};
    for (int i = 0; i < box_field::OVERLAPS; i += 37) {
        Vector3 c = box_field::OverlapCentre(i);
        // Bounds takes a full size, the overlap query half extents. The query spans at most 11
        // columns of 40 tiles, so 440 hits fit the array.
        Bounds query(c, box_field::OVERLAP_HALF_EXTENTS * 2.0f);
        int expected = 0;
        for (BoxCollider* tile : scene.tiles) expected += tile->GetBounds().Intersects(query);
        int n = Physics::OverlapBoxNonAlloc(c, box_field::OVERLAP_HALF_EXTENTS, found,
                                            math::Identity(), 1 << box_field::TILE_LAYER);
        EXPECT_EQ(n, expected) << i;
        int crates = Physics::OverlapBoxNonAlloc(c, box_field::OVERLAP_HALF_EXTENTS, found,
                                                 math::Identity(), 1 << box_field::CRATE_LAYER);
        for (int k = 0; k < crates; ++k)
            EXPECT_EQ(found[size_t(k)]->Owner().Layer(), box_field::CRATE_LAYER);
    }
    int hits = 0;
    for (int i = 0; i < box_field::RAYS; ++i) {
        Vector3 origin, direction;
        box_field::Ray(i, origin, direction);
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, hit, box_field::RAY_LENGTH))
            continue;
        ++hits;
        EXPECT_GT(hit.point.y, -0.01f);
        // Tiles have no rigid body, so a hit names one exactly when it is a crate.
        EXPECT_EQ(hit.collider->Owner().Layer() == box_field::CRATE_LAYER,
                  hit.rigidbody != nullptr);
    }
    EXPECT_GT(hits, box_field::RAYS / 2);
}

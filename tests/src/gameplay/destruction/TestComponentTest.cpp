/*
 * Drives the aid with simulated key presses and counts the broken cubes of a small wall, so a
 * piece must break on the press itself and not while the key stays down.
 */
#include "gameplay/destruction/Test.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "tests/src/gameplay/destruction/DestructionFixture.h"

using namespace Bowsiege;

namespace {

class DestructionAidTest : public destruction_scene::DestructionFixture {
protected:
    engine::InputSystem& input = world.System<engine::InputSystem>();
};

TEST_F(DestructionAidTest, EachPressOfSpaceBreaksOneRandomPieceOfTheTarget) {
    material.breakLayers = 0;  // only the aid breaks pieces here, not falling ones
    destruction_scene::Wall wall = ReadyWall({.columns = 4, .rows = 2});
    auto& aid = Make("Aid").AddComponent<Bowsiege::Test>();
    aid.target = wall.body;
    auto broken = [&] {
        return std::count_if(wall.cubes.begin(), wall.cubes.end(),
                             [](auto* cube) { return Piece(*cube).broken; });
    };

    // Idle frames come first, so the later counts can only come from key presses.
    Frames(3);
    EXPECT_EQ(broken(), 0);
    input.KeyDown(engine::KeyCode::Space);
    Frames(1);
    EXPECT_EQ(broken(), 1);
    Frames(2);
    EXPECT_EQ(broken(), 1) << "holding the key breaks no more";
    // The release gets a frame of its own, so the next KeyDown is a new press and not more of the
    // same hold.
    input.KeyUp(engine::KeyCode::Space);
    Frames(1);
    input.KeyDown(engine::KeyCode::Space);
    Frames(1);
    EXPECT_EQ(broken(), 2);
}

}  // namespace

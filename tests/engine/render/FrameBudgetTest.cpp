#include <gtest/gtest.h>

#include "bench/render/BattleFrameScene.h"

using namespace engine;

// The benchmark's battle-sized frame (2,000 bricks, 100 dots, 3 trails, 200
// particles, 40 interface images) keeps within a few dozen draw calls.
TEST(BattleFrame, StaysWithinFortyDrawCalls) {
    World world;
    bench_scene::BattleFrameScene scene(world);
    world.RunFrames(2);
    const FrameStats& s = scene.render.LastFrameStats();
    EXPECT_EQ(s.meshInstances, bench_scene::BattleFrameScene::BRICKS + 1);  // and the ground
    EXPECT_EQ(s.particles, bench_scene::BattleFrameScene::PARTICLES);
    EXPECT_GT(s.uiCommands, 0);
    EXPECT_LE(s.drawCalls, 40);
    scene.render.SetInstancing(false);
    world.RunFrames(1);
    EXPECT_GT(scene.render.LastFrameStats().drawCalls, 2000);
}

/*
 * Loads the startup scene with a counting stub in place of the battle scene, and checks that one
 * frame is enough to move on.
 */
#include <gtest/gtest.h>

#include "content/StartupScene.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;

namespace {

class StartupSceneLoad : public testing_support::HeadlessWorld {};

}  // namespace

TEST_F(StartupSceneLoad, GoesOnToTheBattleSceneAtTheEndOfItsFirstFrame) {
    int battleBuilds = 0;
    world.RegisterScene(0, "Startup", BuildStartupScene);
    world.RegisterScene(1, "Battle", [&battleBuilds](engine::Scene&) { ++battleBuilds; });
    world.LoadSceneNow(0);
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 0);
    Frames(1);
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(battleBuilds, 1);
    // Further frames would raise the count if the battle scene were loaded again.
    Frames(3);
    EXPECT_EQ(battleBuilds, 1) << "the battle scene is loaded once";
}

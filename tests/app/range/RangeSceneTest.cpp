/*
 * Lets two squads of five face each other for eight seconds and checks that one side loses units
 * while the other stays whole. SetUp installs the content before it builds the scene, and the test
 * then compares the standing units before and after the volleys, and counts the arrows lying on
 * the far side.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Sandboxes.h"
#include "content/GameContent.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/Unit.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;
using Bowsiege::Arrow;
using Bowsiege::Unit;

// The range on the null renderer, run for long enough to see volleys land.
class RangeSceneTest : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        Bowsiege::GameContent::Install(
            Bowsiege::GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
        world.System<RenderSystem>().SetScreenSize(540, 960);
        const bowsiege::Sandbox* range = bowsiege::Sandboxes::Find("range");
        ASSERT_NE(range, nullptr);
        world.RegisterScene(0, "range", range->build);
        world.LoadSceneNow(0);
    }
    void TearDown() override { Bowsiege::GameContent::Install(ContentSet()); }

    // Counts by health and not by presence, so a dead unit still in the scene is left out.
    int Standing(int team) {
        int n = 0;
        for (Unit* unit : world.FindObjectsOfType<Unit>())
            if (unit->Team() == team && unit->Health() > 0)
                ++n;
        return n;
    }
};

TEST_F(RangeSceneTest, TheLeftSquadShootsTheRightOneDownAndItsArrowsStayWhereTheyStruck) {
    EXPECT_EQ(Standing(0), 5);
    EXPECT_EQ(Standing(1), 5);
    // Long enough for the first volley to land, and perhaps for the next one to be drawn.
    Seconds(8);
    EXPECT_EQ(Standing(0), 5) << "only the left squad shoots";
    EXPECT_LT(Standing(1), 5) << "its volleys kill";
    int across = 0;  // the next volley's arrows may already sit on the bows
    // Each comparison adds 1 or 0. Only arrows at an x above 0, the right squad's side, are
    // counted, which leaves out those still on the left squad's bows.
    for (Arrow* arrow : world.FindObjectsOfType<Arrow>())
        across += arrow->GetTransform().Position().x > 0;
    EXPECT_GE(across, 3) << "the first volley's arrows lie where they struck";
}

}  // namespace

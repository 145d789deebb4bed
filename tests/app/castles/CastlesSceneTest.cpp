/*
 * Opens the castle sandboxes by name and checks what stands in the scene a few frames later. SetUp
 * installs the authored content before Open runs a sandbox's build function, and TearDown puts an
 * empty set in its place, so no test leans on content left by another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Sandboxes.h"
#include "content/GameContent.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/castle/Castle.h"
#include "gameplay/destruction/DestructionBody.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;

// The castles sandboxes on the null renderer.
class CastlesSceneTest : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        Bowsiege::GameContent::Install(
            Bowsiege::GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
        world.System<RenderSystem>().SetScreenSize(540, 960);
    }
    void TearDown() override { Bowsiege::GameContent::Install(ContentSet()); }

    void Open(const std::string& name) {
        // A name that is not registered comes back null and must not reach the build call below.
        // The assertion ends this helper, not the test that called it.
        const bowsiege::Sandbox* sandbox = bowsiege::Sandboxes::Find(name);
        ASSERT_NE(sandbox, nullptr) << name;
        world.RegisterScene(0, name, sandbox->build);
        world.LoadSceneNow(0);
    }
    size_t Bodies() { return world.FindObjectsOfType<Bowsiege::DestructionBody>().size(); }
};

TEST_F(CastlesSceneTest, TheGalleryRaisesEveryCastleOfEveryCollectionWithItsSeats) {
    Open("castles");
    Frames(2);
    const auto castles = world.FindObjectsOfType<Bowsiege::Castle>();
    // The groups add up as 5 + 6 + 3 + 1 + 1 = 16, so a castle added to the gallery changes this
    // number.
    EXPECT_EQ(castles.size(), 16u) << "5 player, 6 Default, 3 Boss, a Gold and a Draka castle";
    for (const Bowsiege::Castle* castle : castles)
        EXPECT_FALSE(castle->SpawnPoints().empty()) << castle->Owner().Name();
}

TEST_F(CastlesSceneTest, TheDemolitionBreaksTheCastleIntoFallingClusters) {
    Open("castles-demolish");
    Frames(2);
    // The count before the collapse is the baseline: the test asks only for more bodies than this,
    // not for a fixed number of pieces.
    const size_t standing = Bodies();
    EXPECT_GE(standing, 3u) << "a wall and two towers";
    Seconds(4);
    EXPECT_GT(Bodies(), standing) << "loose parts fall as bodies of their own";
}

}  // namespace

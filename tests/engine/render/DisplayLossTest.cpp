#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Preferences.h"
#include "engine/render/DisplayLoss.h"

using namespace engine;

namespace {

// The path Xlib's lost-connection handler takes: the game saves what it holds
// and ends with 0, not with Xlib's 1.
TEST(DisplayLossDeathTest, ALostDisplaySavesTheStoreAndEndsTheGameWithZero) {
    // The child runs this test again from the start: the file must be the same one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto folder = std::filesystem::path(BOWSIEGE_BINARY_DIR) / "test-tmp" / "display-loss";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "preferences.sqlite";
    EXPECT_EXIT(
        {
            PreferencesStore store(file);
            Preferences::Install(&store);
            store.SetInt("G_Money", 1234);
            DisplayLoss::SetCloseActions([] { Preferences::Flush(); });
            DisplayLoss::Close();
        },
        testing::ExitedWithCode(0), "connection to the display was lost");
    PreferencesStore reread(file);
    EXPECT_EQ(reread.GetInt("G_Money"), 1234);
    std::filesystem::remove_all(folder);
}

}  // namespace

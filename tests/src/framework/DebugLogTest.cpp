/*
 * Checks the category log from two sides: the lines it writes to the engine's log, caught by a
 * capture, and the loggers and settings it holds. Log is used through static calls, while its
 * settings come from an asset in the test's world, so that asset has to be added before
 * Initialize.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/DebugLog.h"
#include "support/HeadlessWorld.h"

using namespace Vantrel::Debug;
using testing_support::HeadlessWorld;

namespace {
class CategoryLog : public HeadlessWorld {
protected:
    // Built after the HeadlessWorld base, so lines logged while that base is constructed are not
    // counted.
    engine::LogCapture capture;
};
}  // namespace

TEST_F(CategoryLog, WithoutSettingsInitializeSaysSoOnce) {
    Log::Initialize();
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(capture.Entries()[0].text, "No logging settings found");
    EXPECT_EQ(Log::Settings(), nullptr);
}

TEST_F(CategoryLog, InitializeListsTheConfiguredCategoriesInOrder) {
    auto& settings = world.AddAsset<DebugSettings>();
    settings.logs = {{"Battle", LogLevel::Verbose}, {"Ads", LogLevel::Critical}};
    Log::Initialize();
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].text, "Initialize category : Battle");
    EXPECT_EQ(capture.Entries()[1].text, "Initialize category : Ads");
    // Compares addresses: the settings in use are the asset itself, not a copy.
    EXPECT_EQ(Log::Settings(), &settings);
    EXPECT_EQ(Log::Loggers().count("Battle"), 0u);  // loggers are not made here
}

TEST_F(CategoryLog, SetupLoggerKeepsOneLoggerPerCategoryWithTheLatestLevel) {
    Log::SetupLogger("Camera", LogLevel::Verbose);
    Log::SetupLogger("Camera", LogLevel::Important);
    Log::SetupLogger("Merge", LogLevel::Critical);
    // The second call for "Camera" replaced Verbose instead of being ignored.
    EXPECT_EQ(Log::Loggers().at("Camera").LogLevel(), LogLevel::Important);
    EXPECT_EQ(Log::Loggers().at("Merge").LogLevel(), LogLevel::Critical);
}

TEST_F(CategoryLog, MessagesWriteNothingEvenToUnknownCategories) {
    Log::SetupLogger("Known", LogLevel::Critical);
    // Category and message are both Critical, so the level is not what keeps this one silent.
    Log::LogDebug("hello", "Known", LogLevel::Critical);
    Log::LogWarning("careful", "Unknown", LogLevel::Important);
    Log::LogError("broken", "Unknown", LogLevel::Critical);
    EXPECT_TRUE(capture.Entries().empty());
    // Logging to an unknown category does not register it.
    EXPECT_EQ(Log::Loggers().count("Unknown"), 0u);
}

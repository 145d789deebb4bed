/*
 * Checks that MoveStoreAside moves a database file together with its -journal, -wal and -shm
 * companions, and that a failed move sets the error code and leaves the journal in place.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/platform/StoreFile.h"

using namespace engine;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// A journal left beside the new file would be replayed into it, or taken for its own.
TEST(MoveStoreAside, TakesTheJournalsAlongAndLeavesNothingBehind) {
    TempFolder folder;
    const auto file = folder / "analytics.db";
    const auto aside = folder / "analytics.db.broken";
    WriteFile(file, "broken pages");
    // Each companion holds its own suffix, such as "its -wal", so one moved under the wrong name
    // fails the comparison below.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        WriteFile(file.string() + suffix, std::string("its ") + suffix);

    std::error_code ec;
    ASSERT_TRUE(MoveStoreAside(file, aside, ec)) << ec.message();
    EXPECT_EQ(ReadFile(aside), "broken pages");
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        EXPECT_EQ(ReadFile(aside.string() + suffix), std::string("its ") + suffix);
        EXPECT_FALSE(std::filesystem::exists(file.string() + suffix)) << suffix;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(MoveStoreAside, FailsWithoutTouchingTheJournalsWhenTheFileCannotMove) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    // Only the journal is written; prefs.db itself does not exist, which is what makes the move
    // fail.
    WriteFile(file.string() + "-journal", "a journal without its file");
    std::error_code ec;
    EXPECT_FALSE(MoveStoreAside(file, folder / "prefs.db.corrupt", ec));
    EXPECT_TRUE(ec);
    EXPECT_EQ(ReadFile(file.string() + "-journal"), "a journal without its file");
}

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

using namespace engine;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

class PreferencesFile : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "prefs.db";

    // Every file beside the store that it moved aside.
    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> found;
        for (auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0 &&
                name.find("-journal") == std::string::npos)
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

// A second connection that holds the write lock while it lives.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock() {
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool Held() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

}  // namespace

TEST(PreferencesStoreMemory, UnwrittenKeysReadAsTheirDefaults) {
    PreferencesStore store;
    EXPECT_EQ(store.GetInt("G_BombsAbility", 3), 3);
    EXPECT_EQ(store.GetInt("G_PlayerMoney"), 0);
    EXPECT_EQ(store.GetFloat("G_SavedGameTime", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("G_NextRateUsShowTime"), "");
    EXPECT_EQ(store.GetString("x", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("G_PlayerMoney"));
}

TEST(PreferencesStoreMemory, KeyWrittenWithAnotherKindReadsAsTheDefault) {
    PreferencesStore store;
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");
    EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.f), -1.f);
    EXPECT_TRUE(store.HasKey("s"));

    // Writing another kind replaces the value and its kind.
    store.SetFloat("i", 0.25f);
    EXPECT_EQ(store.GetInt("i", 99), 99);
    EXPECT_EQ(store.GetFloat("i"), 0.25f);
}

TEST(PreferencesStoreMemory, DeleteKeyAndDeleteAllForgetValues) {
    PreferencesStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.Flush());  // nothing to write for a memory store
}

TEST_F(PreferencesFile, FlushedValuesOfEveryKindSurviveAReopen) {
    const std::string withNul("a\0b", 3);
    {
        PreferencesStore store(file);
        store.SetInt("G_PlayerMoney", 1250);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetFloat("G_SavedGameTime", 301.7f);
        store.SetFloat("tiny", 1e-30f);
        store.SetString("G_NextRateUsShowTime", "3/7/2024 02:05");
        store.SetString("empty", "");
        store.SetString("nul", withNul);
        store.SetString("unicode", "Bogenschütze ✓");
        ASSERT_TRUE(store.Flush());
    }
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt("G_PlayerMoney"), 1250);
    EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
    EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
    EXPECT_EQ(reopened.GetFloat("G_SavedGameTime"), 301.7f);
    EXPECT_EQ(reopened.GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(reopened.GetString("G_NextRateUsShowTime"), "3/7/2024 02:05");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "d"), "");
    EXPECT_EQ(reopened.GetString("nul"), withNul);
    EXPECT_EQ(reopened.GetString("unicode"), "Bogenschütze ✓");
    // Kinds survive too: an int does not come back as a float.
    EXPECT_EQ(reopened.GetFloat("G_PlayerMoney", -1.f), -1.f);
    EXPECT_EQ(reopened.GetInt("G_SavedGameTime", -1), -1);
}

TEST_F(PreferencesFile, FlushReplacesTheStoredContents) {
    {
        PreferencesStore store(file);
        store.SetInt("kept", 1);
        store.SetInt("dropped", 2);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("dropped");
        store.SetInt("kept", 3);
        ASSERT_TRUE(store.Flush());
    }
    {
        PreferencesStore store(file);
        EXPECT_EQ(store.GetInt("kept"), 3);
        EXPECT_FALSE(store.HasKey("dropped"));
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    PreferencesStore store(file);
    EXPECT_FALSE(store.HasKey("kept"));
}

TEST_F(PreferencesFile, UnflushedValuesAreGoneWhenTheProcessIsKilled) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PreferencesStore store(file);
        store.SetInt("G_PlayerMoney", 500);
        store.SetString("G_NextRateUsShowTime", "1/2/2025 03:04");
        bool flushed = store.Flush();
        store.SetInt("G_PlayerMoney", 900);  // written after the flush
        store.SetInt("G_CastleLevel", 4);
        if (!flushed)
            _exit(3);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("G_PlayerMoney"), 500);
    EXPECT_EQ(store.GetString("G_NextRateUsShowTime"), "1/2/2025 03:04");
    EXPECT_FALSE(store.HasKey("G_CastleLevel"));
    EXPECT_TRUE(log.Entries().empty());
}

namespace {

struct UnreadableCase {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* reason;
};

void Garbage(const std::filesystem::path& file) {
    WriteFile(file, "this is not a database, just some bytes\n");
}

void OtherSchema(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void UnknownKind(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                 "PRAGMA user_version = 1; INSERT INTO preferences VALUES ('blob', x'00ff');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void Folder(const std::filesystem::path& file) {
    std::filesystem::create_directory(file);
    WriteFile(file / "inside.txt", "keep me");
}

const UnreadableCase UNREADABLE[] = {
    {"Garbage", Garbage, "file is not a database"},
    {"OtherSchema", OtherSchema, "not a preferences store of this game"},
    {"UnknownKind", UnknownKind, "a stored value has an unknown kind"},
    {"Folder", Folder, "not a file"},
};

class UnreadableStore : public PreferencesFile,
                        public ::testing::WithParamInterface<UnreadableCase> {};

std::string Snapshot(const std::filesystem::path& p) {
    if (std::filesystem::is_directory(p))
        return "folder:" + ReadFile(p / "inside.txt");
    return ReadFile(p);
}

}  // namespace

TEST_P(UnreadableStore, IsMovedAsideAndTheStoreStartsFromDefaults) {
    GetParam().make(file);
    const std::string original = Snapshot(file);

    LogCapture log;
    PreferencesStore store(file);

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Snapshot(aside[0]), original) << "the moved file must keep its bytes";
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text,
              "Preferences store \"" + file.string() + "\" cannot be read (" + GetParam().reason +
                  "); moved it to \"" + aside[0].string() + "\" and starting from defaults");

    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("G_BombsAbility", 3), 3);
    store.SetInt("G_PlayerMoney", 75);
    ASSERT_TRUE(store.Flush());
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt("G_PlayerMoney"), 75);
    EXPECT_EQ(Snapshot(aside[0]), original);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableStore, ::testing::ValuesIn(UNREADABLE),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesFile, SecondCorruptFileGetsItsOwnAsideName) {
    LogCapture log;
    WriteFile(file, "first broken store");
    { PreferencesStore store(file); }
    WriteFile(file, "second broken store");
    { PreferencesStore store(file); }

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken store", "second broken store"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be read"), 2u);
}

TEST_F(PreferencesFile, EmptyFileIsUsedAsANewStoreWithoutComplaint) {
    WriteFile(file, "");
    LogCapture log;
    {
        PreferencesStore store(file);
        store.SetInt("a", 1);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(PreferencesStore(file).GetInt("a"), 1);
}

TEST_F(PreferencesFile, FailedFlushReturnsFalseAndKeepsTheValuesForTheNextTry) {
    PreferencesStore store(file);
    store.SetInt("G_PlayerMoney", 10);
    ASSERT_TRUE(store.Flush());
    store.SetInt("G_PlayerMoney", 20);
    store.SetFloat("G_SavedProgress", 0.5f);

    LogCapture log;
    {
        ExclusiveLock lock(file);
        ASSERT_TRUE(lock.Held());
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Preferences store \"" + file.string() + "\" could not be written ("),
              1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "the values are kept for the next flush"), 1u);
    EXPECT_EQ(store.GetInt("G_PlayerMoney"), 20);
    EXPECT_EQ(PreferencesStore(file).GetInt("G_PlayerMoney"), 10)
        << "a failed flush must not half-write";

    EXPECT_TRUE(store.Flush());
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt("G_PlayerMoney"), 20);
    EXPECT_EQ(reopened.GetFloat("G_SavedProgress"), 0.5f);
}

TEST_F(PreferencesFile, StoreLockedByAnotherProgramIsNeitherMovedNorOverwritten) {
    {
        PreferencesStore store(file);
        store.SetInt("G_PlayerMoney", 42);
        ASSERT_TRUE(store.Flush());
    }
    LogCapture log;
    {
        ExclusiveLock lock(file);
        ASSERT_TRUE(lock.Held());
        PreferencesStore store(file);
        EXPECT_EQ(store.GetInt("G_PlayerMoney"), 0);
        store.SetInt("G_PlayerMoney", 1);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be read now"), 1u);
    EXPECT_EQ(PreferencesStore(file).GetInt("G_PlayerMoney"), 42);
}

TEST_F(PreferencesFile, StoreInAMissingFolderLogsAndFailsToFlush) {
    LogCapture log;
    PreferencesStore store(folder / "no-such-folder" / "prefs.db");
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be created"), 1u);
}

TEST(PreferencesFacade, ReadsAndWritesTheInstalledStore) {
    PreferencesStore mine;
    PreferencesStore* before = Preferences::Install(&mine);
    Preferences::SetInt("G_ArmyLevel", 2);
    Preferences::SetString("stackMenuButtons", "Army");
    EXPECT_EQ(mine.GetInt("G_ArmyLevel"), 2);
    EXPECT_EQ(Preferences::GetString("stackMenuButtons"), "Army");
    EXPECT_EQ(Preferences::GetInt("G_BombsAbility", 3), 3);
    EXPECT_EQ(Preferences::Install(before), &mine);
    EXPECT_FALSE(Preferences::HasKey("G_ArmyLevel"));
}

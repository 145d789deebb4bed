/*
 * Exercises PreferencesStore in memory, then on a SQLite file in a temporary folder, and last
 * through the static Preferences calls. Typically one store sets values and flushes them, and
 * another opened on the same path shows what reached the disk. Helper classes hold locks through
 * SQLite connections of their own while a store opens or flushes. Two case tables separate content
 * the store cannot understand, which it moves aside before starting from defaults, from paths it
 * cannot use, where its constructor throws and leaves everything in place.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

using namespace engine;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Long enough for SQLite to retry a lock, short enough to give up on one held on purpose.
constexpr std::chrono::milliseconds SHORT_WAIT{50};

// Each test gets its own folder, so stores and moved files of other tests cannot be seen here.
class PreferencesFile : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = folder / "prefs.db";

    // Every file beside the store that it moved aside.
    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> found;
        for (auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::string name = entry.path().filename().string();
            // Matches by prefix because the rest of an aside name varies. Names containing
            // "-journal" are left out, so that a journal lying beside a moved store does not count
            // as a second one.
            if (name.rfind("prefs.db.corrupt-", 0) == 0 &&
                name.find("-journal") == std::string::npos)
                found.push_back(entry.path());
        }
        // Directory iteration has no fixed order; sorting gives callers a stable one.
        std::sort(found.begin(), found.end());
        return found;
    }
};

// A second connection that holds the write lock while it lives.
class ExclusiveLock {
public:
    // BEGIN EXCLUSIVE takes the lock at once rather than at the first write, and with a rollback
    // journal it shuts out readers as well as writers. A constructor cannot return failure, so
    // tests assert Held() before relying on the lock.
    explicit ExclusiveLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Ends the transaction before closing, so the lock is gone when the scope ends and the next
    // open or flush can get through.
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

// No getter converts between kinds. Even the text "12", which would parse as a number, gives the
// caller's default when asked for as an int or a float, although HasKey still reports the key.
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
    // The int 7 set above is gone, not kept beside the float, so the default 99 comes back.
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
    // The length is passed because the constructor from a plain C string would stop at the NUL and
    // keep just "a".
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
    // Exact comparison is fair here: SQLite holds reals as 8-byte doubles, and every float
    // survives the trip to double and back unchanged.
    EXPECT_EQ(reopened.GetFloat("G_SavedGameTime"), 301.7f);
    EXPECT_EQ(reopened.GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(reopened.GetString("G_NextRateUsShowTime"), "3/7/2024 02:05");
    EXPECT_TRUE(reopened.HasKey("empty"));
    // The default "d" tells a stored empty text apart from a missing key, which would give "d".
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
        // The first flush has already put this key in the file, so the second must remove it
        // there; writing just the keys still present would leave it behind with the value 2.
        store.DeleteKey("dropped");
        store.SetInt("kept", 3);
        ASSERT_TRUE(store.Flush());
    }
    {
        PreferencesStore store(file);
        EXPECT_EQ(store.GetInt("kept"), 3);
        EXPECT_FALSE(store.HasKey("dropped"));
        // An emptied store must flush as well: having no values left is a change to write, not a
        // reason to skip writing.
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    PreferencesStore store(file);
    EXPECT_FALSE(store.HasKey("kept"));
}

// A child process does the writing and kills itself, so nothing can be saved on a normal way out.
// The parent then opens the file and must find the state of the last flush: 500 rather than 900,
// and no G_CastleLevel.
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
        // Exit code 3 means the flush failed and 4, below, that the signal did not end the child.
        // _exit skips destructors and exit handlers, so the child does not run the test runner's
        // own clean-up.
        if (!flushed)
            _exit(3);
        // SIGKILL cannot be caught, so the store's destructor gets no chance to run.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Holds just for a death by signal; after an ordinary exit the message shows the child's code,
    // 3 or 4.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("G_PlayerMoney"), 500);
    EXPECT_EQ(store.GetString("G_NextRateUsShowTime"), "1/2/2025 03:04");
    EXPECT_FALSE(store.HasKey("G_CastleLevel"));
    // An abrupt end after a completed flush must not look like damage, so reopening reports
    // nothing.
    EXPECT_TRUE(log.Entries().empty());
}

namespace {

// One kind of content the store must refuse. The make function puts it at the store's path, and
// reason is the exact text expected between the brackets of the logged error. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct UnreadableCase {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* reason;
};

void Garbage(const std::filesystem::path& file) {
    WriteFile(file, "this is not a database, just some bytes\n");
}

// A sound SQLite database, but without a preferences table and with user_version left at SQLite's
// default of 0. It shows that being readable by SQLite is not enough.
void OtherSchema(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The table and user_version match the other hand-made preferences file below, so the stored blob
// is what gives this one away. The value column has no declared type, which lets SQLite keep the
// blob as it is.
void UnknownKind(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                 "PRAGMA user_version = 1; INSERT INTO preferences VALUES ('blob', x'00ff');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Written by another program: the game itself only ever stores 32-bit integers.
void IntegerBeyond32Bits(const std::filesystem::path& file) {
    // 4294967296 is 2 to the power of 32, so cutting it to 32 bits would silently give 0 money.
    // The row before it holds a valid 5, which the test uses to see whether part of a bad file is
    // still taken over.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                 "PRAGMA user_version = 1; INSERT INTO preferences VALUES ('G_BombsAbility', 5),"
                 " ('G_PlayerMoney', 4294967296);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The file inside lets the test see that the folder was moved whole, not emptied or replaced.
void Folder(const std::filesystem::path& file) {
    std::filesystem::create_directory(file);
    WriteFile(file / "inside.txt", "keep me");
}

const UnreadableCase UNREADABLE[] = {
    {"Garbage", Garbage, "file is not a database"},
    {"OtherSchema", OtherSchema, "not a preferences store of this game"},
    {"UnknownKind", UnknownKind, "a stored value has an unknown kind"},
    {"IntegerBeyond32Bits", IntegerBeyond32Bits,
     "the value of \"G_PlayerMoney\" is outside the 32-bit integer range"},
    {"Folder", Folder, "not a file"},
};

class UnreadableStore : public PreferencesFile,
                        public ::testing::WithParamInterface<UnreadableCase> {};

// The prefix keeps a folder from comparing equal to a plain file with the same bytes as its
// inside.txt.
std::string Snapshot(const std::filesystem::path& p) {
    if (std::filesystem::is_directory(p))
        return "folder:" + ReadFile(p / "inside.txt");
    return ReadFile(p);
}

}  // namespace

TEST_P(UnreadableStore, IsMovedAsideAndTheStoreStartsFromDefaults) {
    GetParam().make(file);
    // Taken before the store opens, because its constructor moves the file away.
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
    // In the IntegerBeyond32Bits case the file holds a valid 5 for this key. Getting 3 shows that
    // one bad value rejects the whole file, with no mix of stored values and defaults.
    EXPECT_EQ(store.GetInt("G_BombsAbility", 3), 3);
    store.SetInt("G_PlayerMoney", 75);
    ASSERT_TRUE(store.Flush());
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt("G_PlayerMoney"), 75);
    // Writing and reopening the new store must leave the moved copy alone, since it holds the
    // player's one remaining original.
    EXPECT_EQ(Snapshot(aside[0]), original);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableStore, ::testing::ValuesIn(UNREADABLE),
                         [](const auto& info) { return std::string(info.param.name); });

// Both files go bad within moments of each other, so the aside name has to differ even then;
// otherwise the second move would replace the first copy.
TEST_F(PreferencesFile, SecondCorruptFileGetsItsOwnAsideName) {
    LogCapture log;
    WriteFile(file, "first broken store");
    { PreferencesStore store(file); }
    WriteFile(file, "second broken store");
    { PreferencesStore store(file); }

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    // Contents are sorted too, because the aside names need not sort in the order they were made.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken store", "second broken store"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be read"), 2u);
}

TEST_F(PreferencesFile, EmptyFileIsUsedAsANewStoreWithoutComplaint) {
    // SQLite takes a zero-byte file for an empty database, so this must count as a new store and
    // not as an unreadable one.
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

// Follows one store through a flush that works, one that meets a lock and one after the lock is
// gone. The file holds 10 until the last of these, while the store in memory already answers 20.
TEST_F(PreferencesFile, FailedFlushReturnsFalseAndKeepsTheValuesForTheNextTry) {
    PreferencesStore store(file, SHORT_WAIT);
    store.SetInt("G_PlayerMoney", 10);
    ASSERT_TRUE(store.Flush());
    store.SetInt("G_PlayerMoney", 20);
    store.SetFloat("G_SavedProgress", 0.5f);

    LogCapture log;
    {
        // Getting this lock while store is still alive also requires that the store keeps no lock
        // of its own between flushes.
        ExclusiveLock lock(file);
        ASSERT_TRUE(lock.Held());
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Preferences store \"" + file.string() + "\" could not be written ("),
              1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "the values are kept for the next flush"), 1u);
    EXPECT_EQ(store.GetInt("G_PlayerMoney"), 20);
    // The lock's scope has ended, so this fresh store can read the file, and it must see the old
    // 10.
    EXPECT_EQ(PreferencesStore(file).GetInt("G_PlayerMoney"), 10)
        << "a failed flush must not half-write";

    // Nothing is set between the two attempts, so the store must still know that it has values to
    // write.
    EXPECT_TRUE(store.Flush());
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt("G_PlayerMoney"), 20);
    EXPECT_EQ(reopened.GetFloat("G_SavedProgress"), 0.5f);
}

// Being busy is not being corrupt. A store that cannot read the file for now starts empty, and
// must then refuse to flush, or its 1 would replace the 42 it never got to read.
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
        // Declared after the lock, so it is destroyed first; even a write on its way out would
        // still meet the lock.
        PreferencesStore store(file, SHORT_WAIT);
        EXPECT_EQ(store.GetInt("G_PlayerMoney"), 0);
        store.SetInt("G_PlayerMoney", 1);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be read now"), 1u);
    EXPECT_EQ(PreferencesStore(file).GetInt("G_PlayerMoney"), 42);
}

// A second connection that reads inside an open transaction: the store may
// begin its own write, but not commit it while this lives.
class OpenReader {
public:
    explicit OpenReader(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // BEGIN alone takes no lock in SQLite. The SELECT takes the shared lock, and the open
        // transaction keeps it after the statement is done. It needs the preferences table, so the
        // store must have flushed once before.
        ok_ = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM preferences;", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    }
    ~OpenReader() {
        sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool Reading() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// A transaction left open after a failed commit would fail every later flush
// ("cannot start a transaction within a transaction") for the rest of the run.
TEST_F(PreferencesFile, FlushWhoseCommitFailsIsRolledBackAndTheNextOneSucceeds) {
    PreferencesStore store(file, SHORT_WAIT);
    store.SetInt("G_PlayerMoney", 10);
    store.SetInt("G_CastleLevel", 1);
    ASSERT_TRUE(store.Flush());
    // One changed and one deleted key, so that a partly applied flush would show in either of
    // them.
    store.SetInt("G_PlayerMoney", 20);
    store.DeleteKey("G_CastleLevel");

    LogCapture log;
    {
        OpenReader reader(file);
        ASSERT_TRUE(reader.Reading());
        EXPECT_FALSE(store.Flush());
    }
    // The word "commit" in the message matters: had the flush already failed at its start, there
    // would be no open transaction to roll back and the test would prove nothing.
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be written (commit: database is locked"), 1u)
        << "the flush got as far as its commit";
    {
        PreferencesStore onDisk(file, SHORT_WAIT);
        EXPECT_EQ(onDisk.GetInt("G_PlayerMoney"), 10) << "nothing half-written";
        EXPECT_EQ(onDisk.GetInt("G_CastleLevel"), 1);
    }

    EXPECT_TRUE(store.Flush());
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt("G_PlayerMoney"), 20);
    EXPECT_FALSE(reopened.HasKey("G_CastleLevel"));
    // The one error is that of the failed commit; the later flush and both reopenings add none.
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1u);
}

// Another game starting at the same moment holds the lock for a few milliseconds:
// the store waits for it instead of taking the healthy file for an unreadable one.
TEST_F(PreferencesFile, LockHeldBrieflyByAnotherProgramIsWaitedFor) {
    {
        PreferencesStore store(file);
        store.SetInt("G_PlayerMoney", 42);
        ASSERT_TRUE(store.Flush());
    }
    // Held by pointer so that the thread can release the lock by destroying the object before the
    // scope ends.
    auto lock = std::make_unique<ExclusiveLock>(file);
    ASSERT_TRUE(lock->Held());
    std::thread release([&] {
        // The default wait has to outlast these 300 ms. SHORT_WAIT, at 50 ms, would give up before
        // the release, which is why the store below does not use it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.reset();
    });
    LogCapture log;
    PreferencesStore store(file);
    // Must come before the function ends: the thread uses lock by reference, and destroying a
    // thread that was not joined ends the program.
    release.join();
    EXPECT_EQ(store.GetInt("G_PlayerMoney"), 42);
    store.SetInt("G_PlayerMoney", 43);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(AsideFiles().empty());
}

namespace {

// One situation in which the path itself cannot be used, whatever the content is. Unlike
// UnreadableCase, the make function receives the folder and picks the path, since some cases need
// a store below a subfolder or below a file.
struct InaccessibleCase {
    const char* name;
    // Makes the situation; returns the store file to open.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    const char* cause;  // in the error, after the file's name
    bool bitesRoot;     // false: permission bits, which root reads and writes through
};

std::filesystem::path ParentIsAFile(const std::filesystem::path& folder) {
    WriteFile(folder / "notes.txt", "a file, not a folder");
    return folder / "notes.txt" / "prefs.db";
}

std::filesystem::path MissingFolder(const std::filesystem::path& folder) {
    // The store must not create the folder itself; a new one would show up in the listing taken
    // afterwards.
    return folder / "no-such-folder" / "prefs.db";
}

// A store to keep, so that a test can see nothing was moved or changed.
std::filesystem::path GoodStore(const std::filesystem::path& folder) {
    // The store goes out of scope on return, before the callers spoil the file's surroundings.
    PreferencesStore store(folder / "prefs.db");
    store.SetInt("G_PlayerMoney", 42);
    store.Flush();
    return folder / "prefs.db";
}

std::filesystem::path JournalIsAFolder(const std::filesystem::path& folder) {
    auto file = GoodStore(folder);
    // SQLite puts its rollback journal beside the database under the same name plus "-journal". A
    // folder in that place makes the healthy database unusable.
    std::filesystem::create_directory(folder / "prefs.db-journal");
    return file;
}

std::filesystem::path NoPermission(const std::filesystem::path& folder) {
    auto file = GoodStore(folder);
    // Replaces the whole mode with no bits at all, so not even the owner may read the file.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    return file;
}

std::filesystem::path ReadOnlyFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder / "locked");
    // The store is written first, because creating a file needs the write permission that is taken
    // from the folder next. Read and execute stay, so the file can be found and opened, but no
    // journal can be created beside it.
    auto file = GoodStore(folder / "locked");
    std::filesystem::permissions(
        folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    return file;
}

const InaccessibleCase INACCESSIBLE[] = {
    {"ParentIsAFile", ParentIsAFile, "its folder: Not a directory", true},
    {"MissingFolder", MissingFolder, "its folder: No such file or directory", true},
    {"JournalIsAFolder", JournalIsAFolder, "disk I/O error (Is a directory)", true},
    {"NoPermission", NoPermission, "Permission denied", false},
    {"ReadOnlyFolder", ReadOnlyFolder, "its folder: Permission denied", false},
};

class UnusableStore : public PreferencesFile,
                      public ::testing::WithParamInterface<InaccessibleCase> {
protected:
    // Runs before the fixture's members are destroyed. Without write permission on the "locked"
    // folder, the files in it could not be deleted. The bits are added, so others already set
    // stay.
    void TearDown() override {  // let the temporary folder go
        for (auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
    }
};

// Records path and size, with 0 for folders, so moved, added, removed or resized files show up.
// Sizes come from the directory entry and need no read permission, which matters in the
// NoPermission case.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().string() + " " +
                        std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Not corruption: the game stops with the file's name and the cause, and leaves
// every file where and as it was.
TEST_P(UnusableStore, StopsWithAnErrorNamingTheFileAndTheCauseAndMovesNothing) {
    if (!GetParam().bitesRoot && geteuid() == 0)
        GTEST_SKIP() << "root reads and writes through permission bits; the other cases cover "
                        "the same stop";
    // Preparing comes before the listing and the log capture, so that the good store's own flush
    // counts neither as a change nor as a message.
    const std::filesystem::path store = GetParam().make(folder.Path());
    const auto before = Listing(folder.Path());

    LogCapture log;
    try {
        PreferencesStore opened(store, SHORT_WAIT);
        ADD_FAILURE() << "opened a store the game may not use";
    } catch (const StoreAccessError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Preferences store \"" + store.string() + "\" cannot be read or written (" +
                      GetParam().cause +
                      "); check the file and its folder, or pass --data-dir with a folder the "
                      "game may write to");
    }
    // The exception is the whole report; a log entry as well would tell the player the same thing
    // twice.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Listing(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Situations, UnusableStore, ::testing::ValuesIn(INACCESSIBLE),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesFacade, ReadsAndWritesTheInstalledStore) {
    PreferencesStore mine;
    PreferencesStore* before = Preferences::Install(&mine);
    Preferences::SetInt("G_ArmyLevel", 2);
    Preferences::SetString("stackMenuButtons", "Army");
    EXPECT_EQ(mine.GetInt("G_ArmyLevel"), 2);
    EXPECT_EQ(Preferences::GetString("stackMenuButtons"), "Army");
    EXPECT_EQ(Preferences::GetInt("G_BombsAbility", 3), 3);
    // Install returns the store it replaces. The earlier one has to go back before mine goes out
    // of scope, or the static calls would be left with a pointer to a destroyed object.
    EXPECT_EQ(Preferences::Install(before), &mine);
    EXPECT_FALSE(Preferences::HasKey("G_ArmyLevel"));
}

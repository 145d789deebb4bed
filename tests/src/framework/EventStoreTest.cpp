/*
 * Stores analytics events in an SQLite file in a temporary folder and reads them back as text
 * through PrintEvents. Reported events wait in the adapter until SendBufferedEvents or its
 * destruction writes them, and the printer sees just what has reached the file. The later tests
 * put obstacles in the way, such as foreign content, a lock held by a second connection or denied
 * access. They check the message and exit code, and whether the file is moved aside, left alone or
 * used again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/Log.h"
#include "framework/AnalyticsBackends.h"
#include "framework/AnalyticsService.h"
#include "framework/EventLog.h"

using namespace Vantrel;
using framework_tests::TempFolder;

namespace {

class EventStore : public ::testing::Test {
protected:
    TempFolder folder;
    double clock = 1798016400;  // 2026-12-23T09:00:00Z
    // Every call makes a new adapter on the same folder, like another run of the game. The lambda
    // reads clock through the fixture, so an open adapter sees later changes to it.
    std::unique_ptr<SqliteAnalyticsSdk> Open() {
        return std::make_unique<SqliteAnalyticsSdk>(folder.Path(), [this] { return clock; });
    }
    // Joins normal and error output, so an empty result means that neither stream got anything.
    std::string Print(bool summary, int* code = nullptr) {
        std::ostringstream out, err;
        int rc = PrintEvents(folder.Path(), summary, out, err);
        if (code)
            *code = rc;
        return out.str() + err.str();
    }
};

}  // namespace

TEST_F(EventStore, ReportedEventsAreVisibleOnlyOnceSent) {
    auto sdk = Open();
    ASSERT_TRUE(sdk->IsOpen());
    sdk->ReportEvent("buy_gear_coins");
    // Opening has already created the file, so the printer finds no rows and stays silent; with no
    // file it would say that nothing was recorded.
    EXPECT_EQ(Print(false), "");
    sdk->SendBufferedEvents();
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z buy_gear_coins {}\n");
}

TEST_F(EventStore, PrintsEventsOldestFirstWithTheirParametersAndKinds) {
    auto sdk = Open();
    sdk->ReportEvent("level_start", {{"level_number", 1}, {"level_name", std::string("draka")}});
    // An event gets its time when it is reported, not when it is sent: one send below stores three
    // times, the second 61 s after 09:00:00, at 09:01:01.
    clock += 61;
    sdk->ReportEvent("level_finish",
                     {{"result", std::string("win")}, {"progress", 100.0f}, {"time", 61}});
    clock += 1;
    sdk->ReportEvent("give_x2_result");
    sdk->SendBufferedEvents();
    EXPECT_EQ(
        Print(false),
        "2026-12-23T09:00:00Z level_start {\"level_number\":1,\"level_name\":\"draka\"}\n"
        "2026-12-23T09:01:01Z level_finish {\"result\":\"win\",\"progress\":100.0,\"time\":61}\n"
        "2026-12-23T09:01:02Z give_x2_result {}\n");
}

TEST_F(EventStore, ClosingTheAdapterKeepsWhatWasBuffered) {
    // The temporary adapter is destroyed at the end of this statement, and that writes its buffer.
    Open()->ReportEvent("close_bomb_ads_popup");
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z close_bomb_ads_popup {}\n");
    // A second run appends to the same table.
    Open()->ReportEvent("see_bombs_ads_popup");
    EXPECT_NE(Print(false).find("see_bombs_ads_popup"), std::string::npos);
}

TEST_F(EventStore, SummaryCountsEventsByNameAndFinishesByResult) {
    // A data folder filled the way the game fills it: through the analytics service.
    LevelService levels;
    double now = 0;
    AnalyticsService analytics(levels, [&] { return now; });
    analytics.SetSdk(Open());
    // Leaves the SQLite adapter as the only back-end.
    analytics.SetEngineAnalytics(nullptr);
    struct Catalogue final : ILevelCollection, ILevelPack {
        int PacksCount() const override { return 1; }
        const ILevelPack& GetPack(int) const override { return *this; }
        int LevelsCount() const override { return 5; }
        std::string GetLevelName(int) const override { return "castle"; }
        std::string GetLevelType(int) const override { return "default"; }
    } catalogue;
    engine::PreferencesStore store;
    // A store local to the test takes the place of the installed preferences before the levels are
    // set up. The previous one is put back before this one goes out of scope, so no pointer to it
    // stays installed.
    auto* previous = engine::Preferences::Install(&store);
    levels.Setup(catalogue);
    analytics.Setup();
    for (bool win : {true, false, true, true}) {
        levels.LevelStarted();
        now += 30;
        if (win)
            levels.LevelFinished();
        else
            levels.LevelFailed(0.5f);
    }
    analytics.ReportEvent("give_x2_result");
    // Dropping the adapter writes what is still buffered, here "give_x2_result", which the service
    // does not send at once.
    analytics.SetSdk(nullptr);  // the run ends
    engine::Preferences::Install(previous);

    // Four starts, four finishes and one other event make 9. Names are listed alphabetically, and
    // the results, three wins and one loss, are indented under "level_finish".
    EXPECT_EQ(Print(true),
              "9 events\n"
              "give_x2_result: 1\n"
              "level_finish: 4\n"
              "  result lose: 1\n"
              "  result win: 3\n"
              "level_start: 4\n");
}

TEST_F(EventStore, AFolderWithoutEventsSaysSo) {
    // Starts at a value that is not expected, so a code that was not set would show.
    int code = -1;
    EXPECT_EQ(Print(true, &code),
              "No analytics events recorded in " + folder.Path().string() + "\n");
    EXPECT_EQ(code, 0);
    // Printing must not leave a file behind, although SQLite by default creates a missing file
    // when opening it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE));
}

TEST_F(EventStore, AnUnreadableFileIsMovedAsideAndANewOneStarted) {
    {
        // The block closes the stream, so the text is on disk before anything reads it.
        std::ofstream junk(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE);
        junk << "this is not a database, just some text that is long enough to look like a "
                "header......";
    }
    int code = -1;
    EXPECT_NE(Print(false, &code).find("Cannot read the analytics events"), std::string::npos);
    EXPECT_EQ(code, 1);

    engine::LogCapture log;
    // Opening for writing is what moves the file. The Print above reported it and left it in
    // place, since the move is logged only now.
    auto sdk = Open();
    EXPECT_TRUE(sdk->IsOpen());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "moved it to"), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "analytics.db.broken"));
    sdk->ReportEvent("buy_army_coins");
    sdk->SendBufferedEvents();
    // The fresh file holds just the new event.
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z buy_army_coins {}\n");
}

namespace {

// Uses a connection of its own and closes it before returning. A missing file is created by the
// open, which lets a test build a foreign database from nothing. A failing statement is noted with
// EXPECT, so the close is still reached.
void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

// Another program may have written the table: a time that is no date must not
// reach the conversion to time_t, which is undefined for it.
TEST_F(EventStore, RowsWhoseTimeIsNoDateShowAsInvalid) {
    // Creates the table and one valid row, so 8 rows are expected after the seven inserted ones.
    Open()->ReportEvent("level_start");
    // The rows sit on both sides of the limits: 253402300800 is the first second of year 10000 and
    // is refused, while 253402300799.5 is still in 9999 and prints as its last whole second. 9e999
    // overflows to infinity, and -1 is refused although 0 is accepted.
    Exec(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE,
         "INSERT INTO events (time, name, parameters) VALUES"
         " (1e300, 'huge', '[]'), (9e999, 'infinite', '[]'), (-1, 'before_1970', '[]'),"
         " ('soon', 'text', '[]'), (253402300800, 'year_10000', '[]'),"
         " (253402300799.5, 'last_second', '[]'), (0, 'epoch', '[]')");
    // Rows come in the order they were inserted, not by time: the one from 1970 is last.
    EXPECT_EQ(Print(false),
              "2026-12-23T09:00:00Z level_start {}\n"
              "(invalid time) huge {}\n"
              "(invalid time) infinite {}\n"
              "(invalid time) before_1970 {}\n"
              "(invalid time) text {}\n"
              "(invalid time) year_10000 {}\n"
              "9999-12-31T23:59:59Z last_second {}\n"
              "1970-01-01T00:00:00Z epoch {}\n");
    // Rows with an invalid time still count. Nine characters cover "8 events" and its line break.
    EXPECT_EQ(Print(true).substr(0, 9), "8 events\n");
}

TEST_F(EventStore, APlaceThatHoldsNoEventsOfOursSaysSoAndFails) {
    const std::filesystem::path events = folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE;
    const std::string quotedFolder = "\"" + folder.Path().string() + "\"";
    const std::string quotedEvents = "\"" + events.string() + "\"";
    struct Case {
        const char* what;
        // Runs inside the loop, after the old events file is gone; the messages are built
        // beforehand from the paths alone.
        std::function<std::filesystem::path()> make;  // returns the data folder to print
        std::string message;
    };
    const std::filesystem::path notes = folder.Path() / "notes.txt";
    const Case cases[] = {
        {"a file as the data folder",
         [&] {
             // The temporary stream closes at the end of the statement, so the file is complete
             // when the path is returned.
             std::ofstream(notes) << "not a folder";
             return notes;
         },
         "\"" + notes.string() +
             "\" is not a data folder, so it holds no recorded events; pass --data-dir with the "
             "game's data folder\n"},
        {"an empty events file",
         [&] {
             // Opens and closes a file of zero bytes. The braces matter: with parentheses this
             // would declare a variable named events instead.
             std::ofstream{events};
             return folder.Path();
         },
         quotedFolder + " holds no recorded events: " + quotedEvents + " is empty\n"},
        {"another program's database",
         [&] {
             Exec(events, "CREATE TABLE scores (name TEXT, points INTEGER)");
             return folder.Path();
         },
         quotedFolder + " holds no recorded events: " + quotedEvents +
             " is not an analytics events file of this game\n"},
        {"a table of another layout",
         [&] {
             // The table name matches but the columns do not, so finding a table called "events"
             // is not enough to accept a file.
             Exec(events, "CREATE TABLE events (id INTEGER PRIMARY KEY, what TEXT)");
             return folder.Path();
         },
         quotedFolder + " holds no recorded events: " + quotedEvents +
             " is not an analytics events file of this game\n"},
    };
    for (const Case& c : cases) {
        // Clears away the previous case's file; removing one that is not there is no error.
        std::filesystem::remove(events);
        std::filesystem::path dataDir = c.make();
        for (bool summary : {false, true}) {
            std::ostringstream out, err;
            // The code 2 tells this apart from 1 for a file that cannot be read and 0 for a folder
            // without events.
            EXPECT_EQ(PrintEvents(dataDir, summary, out, err), 2) << c.what;
            EXPECT_EQ(err.str(), c.message) << c.what;
            EXPECT_EQ(out.str(), "") << c.what;
        }
    }
}

namespace {

// Long enough for SQLite to retry a lock, short enough to give up on one held on purpose.
constexpr std::chrono::milliseconds SHORT_WAIT{50};

// A second connection holding the events file's write lock while it lives.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. It fails if another connection holds the lock, so users check Held before
        // relying on it.
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() {
        // Ends the transaction without changing anything, which frees the lock.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool Held() const { return held_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// Sorted because a directory is listed in no particular order, and the lists are compared before
// and after.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(EventStore, AHealthyFileLockedPastTheWaitIsLeftAloneAndItsEventsKept) {
    // Written and closed before the lock is taken, so there is a healthy file with one event to
    // protect.
    Open()->ReportEvent("level_start");
    const auto before = FileNames(folder.Path());
    engine::LogCapture log;
    {
        WriteLock lock(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE);
        ASSERT_TRUE(lock.Held());
        // Declared after lock and therefore destroyed before it, so closing the adapter also
        // happens while the file is locked.
        SqliteAnalyticsSdk sdk(
            folder.Path(), [this] { return clock; }, SHORT_WAIT);
        EXPECT_FALSE(sdk.IsOpen());
        sdk.ReportEvent("dropped");
    }
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "database is locked; this run's events are dropped"),
        1u);
    // A locked file is not a broken one: it must not be moved aside like the unreadable file
    // above.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "moved"), 0u);
    EXPECT_EQ(FileNames(folder.Path()), before);
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z level_start {}\n");
}

// Another game writing at the same moment holds the lock for a few milliseconds.
TEST_F(EventStore, SendWaitsForALockHeldBrieflyByAnotherGame) {
    // Opened before the lock is taken and with the default wait, which has to outlast the 300 ms
    // below.
    auto sdk = Open();
    sdk->ReportEvent("give_x2_result");
    auto lock = std::make_unique<WriteLock>(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE);
    ASSERT_TRUE(lock->Held());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.reset();
    });
    engine::LogCapture log;
    // Meets the lock and keeps trying until the other thread lets go; the empty log shows that no
    // error was reported meanwhile.
    sdk->SendBufferedEvents();
    // The thread refers to lock, a local of this test, so it has to end before the test does.
    release.join();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z give_x2_result {}\n");
}

TEST_F(EventStore, EventsThatCouldNotBeSentAreKeptForTheNextSend) {
    auto sdk = std::make_unique<SqliteAnalyticsSdk>(
        folder.Path(), [this] { return clock; }, SHORT_WAIT);
    // Unlike an event reported to an adapter that could not open the file, this one is buffered by
    // an open adapter and survives a failed send.
    sdk->ReportEvent("buy_castle_coins");
    engine::LogCapture log;
    {
        WriteLock lock(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE);
        ASSERT_TRUE(lock.Held());
        sdk->SendBufferedEvents();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "they are kept for the next send"), 1u);
    EXPECT_EQ(Print(false), "");
    // The second send succeeds once the lock is gone, and a single line shows that the failed one
    // had stored nothing.
    sdk->SendBufferedEvents();
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z buy_castle_coins {}\n");
}

namespace {

struct InaccessibleEventsCase {
    const char* name;
    // Makes the situation; returns the data folder to open.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    // The exact text expected between the parentheses of the error message.
    const char* cause;
    bool bitesRoot;  // false: permission bits, which root reads and writes through
};

// Returns the file itself as the data folder, so the events path leads through a regular file and
// the system answers "Not a directory".
std::filesystem::path FolderIsAFile(const std::filesystem::path& folder) {
    std::ofstream(folder / "notes.txt") << "a file, not a folder";
    return folder / "notes.txt";
}

// The temporary adapter writes its event and closes within the statement, leaving a healthy events
// file behind.
std::filesystem::path WithEvents(const std::filesystem::path& folder) {
    SqliteAnalyticsSdk(folder).ReportEvent("level_start");
    return folder;
}

std::filesystem::path WalIsAFolder(const std::filesystem::path& folder) {
    WithEvents(folder);
    // SQLite keeps its write-ahead log beside the database under this name, and a folder there
    // cannot be opened as a file. WithEvents has closed its adapter by now, so the name is free.
    std::filesystem::create_directory(folder / "analytics.db-wal");
    return folder;
}

std::filesystem::path NoPermission(const std::filesystem::path& folder) {
    WithEvents(folder);
    std::filesystem::permissions(folder / SqliteAnalyticsSdk::EVENTS_FILE,
                                 std::filesystem::perms::none);
    return folder;
}

const InaccessibleEventsCase INACCESSIBLE[] = {
    {"FolderIsAFile", FolderIsAFile, "its folder: Not a directory", true},
    {"WalIsAFolder", WalIsAFolder, "unable to open database file (Is a directory)", true},
    {"NoPermission", NoPermission, "Permission denied", false},
};

class InaccessibleEvents : public EventStore,
                           public ::testing::WithParamInterface<InaccessibleEventsCase> {
protected:
    // Runs before the fixture's members are destroyed, so the owner's rights are back when the
    // folder is cleaned up.
    void TearDown() override {  // let the temporary folder go
        for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
    }
};

}  // namespace

TEST_P(InaccessibleEvents, StopWithAnErrorNamingTheFileAndTheCauseAndMoveNothing) {
    if (!GetParam().bitesRoot && geteuid() == 0)
        GTEST_SKIP() << "root reads and writes through permission bits; the other cases cover "
                        "the same stop";
    const std::filesystem::path dataFolder = GetParam().make(folder.Path());
    // Listed after the situation is made, so any difference later comes from the adapter.
    const auto before = FileNames(folder.Path());
    const std::filesystem::path file = dataFolder / SqliteAnalyticsSdk::EVENTS_FILE;

    engine::LogCapture log;
    try {
        // Must throw from the constructor. No event is reported, so an empty clock will do.
        SqliteAnalyticsSdk sdk(dataFolder, {}, SHORT_WAIT);
        ADD_FAILURE() << "opened an events file the game may not use";
    } catch (const engine::StoreAccessError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Analytics events file \"" + file.string() + "\" cannot be read or written (" +
                      GetParam().cause +
                      "); check the file and its folder, or pass --data-dir with a folder the "
                      "game may write to");
    }
    // The exception alone carries the error; nothing is logged as well.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(FileNames(folder.Path()), before);
}

// Names each instance after its case, so a failure shows the situation instead of an index.
INSTANTIATE_TEST_SUITE_P(Situations, InaccessibleEvents, ::testing::ValuesIn(INACCESSIBLE),
                         [](const auto& info) { return std::string(info.param.name); });

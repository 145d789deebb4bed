/*
 * Runs the real game as a separate process with its built-in player and judges it from outside, by
 * exit code, printed lines and the preferences database it leaves. AutoplayGame wraps one such
 * run. The data folder decides what kind of player starts: one the game finds missing is a fresh
 * install, one with a prepared prefs.db is a returning player. The database is read only after
 * Wait, when the process has ended.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <map>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/LevelReport.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempFolder.h"
#include "support/StartedGame.h"


namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;

struct AutoplayRun {
    // Stays −1 until Wait fills it in, so a run that was never waited for cannot pass for a
    // success.
    int code = -1;
    std::string out, err;
};

// `bowsiege --headless --autoplay LEVELS --seed SEED --data-dir DATA`, started as a user would.
class AutoplayGame {
public:
    // Output files are named after the data folder, giving out-first and out-second, so two runs
    // can share one outputs folder if their data folders have different names.
    AutoplayGame(int levels, int seed, const fs::path& data, const fs::path& outputs)
        : game_({"--headless", "--autoplay", std::to_string(levels), "--seed",
                 std::to_string(seed), "--data-dir", data.string()},
                outputs / ("out-" + data.filename().string()),
                outputs / ("err-" + data.filename().string())) {}
    AutoplayRun Wait() {
        AutoplayRun run;
        // The exit code is collected before the output is read, so the text is complete.
        run.code = game_.Wait();
        run.out = game_.Out();
        run.err = game_.Err();
        return run;
    }

private:
    testing_support::StartedGame game_;
};

// Every stored key and its value as text.
std::map<std::string, std::string> StoredValues(const fs::path& store) {
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
    // A store that cannot be opened or queried gives an empty map, and the callers' checks on the
    // values then fail.
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM preferences;", -1, &query, nullptr);
        // SQLite turns numbers into text when asked for a text column, which is why the tests
        // compare with strings such as "5".
        while (query && sqlite3_step(query) == SQLITE_ROW)
            values[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
        sqlite3_finalize(query);
    }
    // Runs after a failed open too, because SQLite can hand back a handle even then; closing a
    // null one does nothing.
    sqlite3_close(db);
    return values;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line, so five levels and the summary make exactly six.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Five levels from a fresh install, twice over with one seed: the same lines,
// a level won, and the progress stored as the game keeps it.
TEST(AutoplayGame, FiveSeededLevelsFromAFreshInstallWinAndStoreTheProgressTheSameEachTime) {
    TempFolder folder;
    // Neither data folder is made here: the game has to start without one.
    fs::create_directory(folder / "outputs");
    AutoplayGame first(5, 6, folder / "first", folder / "outputs");
    // Started before the first is waited for, so the two runs can overlap and must not depend on
    // each other.
    AutoplayGame second(5, 6, folder / "second", folder / "outputs");
    AutoplayRun a = first.Wait(), b = second.Wait();
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err.find("[error]"), std::string::npos) << a.err;

    const std::vector<std::string> lines = Lines(a.out);
    ASSERT_EQ(lines.size(), 6u) << a.out;
    int wins = 0, expectedLevel = 1;
    for (int i = 0; i < 5; ++i) {
        Bowsiege::LevelReport report;
        char type[16] = {}, result[16] = {};
        // Each space in the format matches any run of spaces, so the padded columns parse. The
        // width of 15 leaves room for the terminator in the 16-character arrays.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "level %d %15s %15s turns %d kills %d coins %d time %lf",
                              &report.levelNumber, type, result, &report.turns, &report.kills,
                              &report.coins, &report.seconds),
                  7)
            << lines[i];
        report.type = type;
        std::string outcome = result;
        ASSERT_TRUE(outcome == "win" || outcome == "lose" || outcome == "timeout") << lines[i];
        report.outcome = outcome == "win"    ? Bowsiege::LevelOutcome::Win
                         : outcome == "lose" ? Bowsiege::LevelOutcome::Lose
                                             : Bowsiege::LevelOutcome::Timeout;
        // Rebuilding the line from the parsed values catches what sscanf forgives, such as wrong
        // padding or a changed ending after the time.
        EXPECT_EQ(report.Line(), lines[i]);
        EXPECT_TRUE(report.type == "Default" || report.type == "Gold" || report.type == "Draka" ||
                    report.type == "Boss")
            << lines[i];
        // A win moves on to the next level, a loss plays the same one again.
        EXPECT_EQ(report.levelNumber, expectedLevel) << lines[i];
        if (report.outcome == Bowsiege::LevelOutcome::Win) {
            ++wins;
            ++expectedLevel;
        }
    }
    EXPECT_GE(wins, 1) << a.out;
    EXPECT_EQ(lines[5].rfind("autoplay: 5 levels, " + std::to_string(wins) + " won, ", 0), 0u)
        << lines[5];

    auto stored = StoredValues(folder / "first" / "prefs.db");
    // The stored level counts from zero while the printed one starts at 1: after two wins the
    // store holds 2 and the next line would say level 3.
    EXPECT_EQ(stored["G_CurrentLevel"], std::to_string(wins));
    EXPECT_EQ(stored["G_LevelsPlayed"], "5");
    EXPECT_EQ(stored["G_StartMoneyGiven"], "1");
    EXPECT_EQ(stored["G_IsNeedToSendEventOnStart"], "0");
    // Must come before `stored["G_PlayerMoney"]` is used below, because operator[] adds a missing
    // key and count would then find it.
    EXPECT_TRUE(stored.count("G_PlayerMoney"));
    EXPECT_TRUE(stored.count("G_CachedPlayerPower"));
    EXPECT_TRUE(stored.count("G_LastGameWin"));
    // The starting coins bought upgrades, as the menu records them.
    EXPECT_GE(std::stoi(stored["G_PlayerLevelUps"]), 1);
    EXPECT_TRUE(stored.count("stackMenuButtons"));
    EXPECT_GT(std::stof(stored["G_SavedGameTime"]), 0);
    // The coins of the last line are the stored coins.
    EXPECT_NE(lines[4].find("coins " + stored["G_PlayerMoney"] + "  "), std::string::npos)
        << lines[4];
}

// A returning player past the rate-us play time: the menu opens with the rate-us
// question over it, and the built-in player closes it and still plays the level.
TEST(AutoplayGame, ClosesTheRateUsQuestionTheMenuOpensWithAndPlaysOn) {
    TempFolder folder;
    fs::create_directory(folder / "data");
    fs::create_directory(folder / "outputs");
    {
        // The inner scope ends the store's life before the game opens the same file.
        engine::PreferencesStore store(folder / "data" / "prefs.db");
        store.SetInt("M_GDPR_Consent", 1);
        store.SetInt("G_StartMoneyGiven", 1);
        store.SetFloat("G_SavedGameTime", 1000);
        store.SetInt("G_LastGameWin", 1);
        ASSERT_TRUE(store.Flush());
    }
    AutoplayGame game(1, 3, folder / "data", folder / "outputs");
    AutoplayRun run = game.Wait();
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].find("timeout"), std::string::npos) << lines[0];
    // Shows that the question really did come up, so the finished level was played in spite of it.
    EXPECT_EQ(StoredValues(folder / "data" / "prefs.db")["G_RateUsShowCount"], "1");
}

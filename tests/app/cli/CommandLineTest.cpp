/*
 * Runs the real program as a child process and judges it from outside, by its exit code, its two
 * output streams and the files it leaves in its data folder. Run covers the usual case of one game
 * started, awaited and read; tests that need several games at once or a signal build a Game
 * themselves. Each test has its own temporary folder, so stores and outputs of different tests do
 * not meet.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/TempFolder.h"
#include "support/StartedGame.h"


namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// One started `bowsiege`, its output going to files in the test's folder.
class Game : public testing_support::StartedGame {
public:
    // The number keeps games that share an outputs folder apart: game 3 writes to out-3 and err-3.
    Game(const std::vector<std::string>& arguments, const fs::path& outputs, int number)
        : StartedGame(arguments, outputs / ("out-" + std::to_string(number)),
                      outputs / ("err-" + std::to_string(number))) {}
};

class CommandLine : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from `folder`, so it has to be declared after it; members are initialised in the order
    // of their declaration.
    fs::path outputs = folder / "outputs";
    void SetUp() override { fs::create_directory(outputs); }

    struct Result {
        int code;
        std::string out, err;
    };
    // Waits for the exit before reading, so the texts are complete. Each call uses number 0 and
    // therefore the same two files; the Result keeps its own strings, which stay good after a
    // later Run in the same test.
    Result Run(const std::vector<std::string>& arguments) {
        Game game(arguments, outputs, 0);
        int code = game.Wait();
        return {code, game.Out(), game.Err()};
    }
};

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Games started at once on a new folder queue on each other's locks; none takes
// another's fresh store for a broken one or gives up on a busy one.
TEST_F(CommandLine, TenGamesStartedTogetherOnANewDataFolderAllSucceedAndMoveNothingAside) {
    constexpr int GAMES = 10;
    fs::path data = folder / "data";
    std::vector<std::unique_ptr<Game>> games;
    // All ten are started before the first Wait, otherwise they would run one after another and
    // never compete for the stores.
    for (int i = 0; i < GAMES; ++i)
        games.push_back(std::make_unique<Game>(
            std::vector<std::string>{"--headless", "--frames", "30", "--data-dir", data.string()},
            outputs, i));
    for (int i = 0; i < GAMES; ++i) {
        EXPECT_EQ(games[i]->Wait(), 0) << "game " << i << ":\n" << games[i]->Err();
        // Exit code 0 alone is not enough: a game that logged an error and still went on fails
        // here too.
        EXPECT_EQ(games[i]->Err().find("[error]"), std::string::npos) << "game " << i << ":\n"
                                                                      << games[i]->Err();
    }
    const auto names = FileNames(data);
    // A folder cannot hold one name twice, so a count of 1 says that the store exists under its
    // proper name.
    EXPECT_EQ(std::count(names.begin(), names.end(), "prefs.db"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "analytics.db"), 1);
    // The markers are looked for anywhere in the name, so a store set aside is found whatever
    // comes before or after them.
    for (const std::string& name : names) {
        EXPECT_EQ(name.find(".broken"), std::string::npos) << name;
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
    }
}

namespace {

struct UsageCase {
    std::vector<std::string> arguments;
    const char* line;  // the first line on standard error; * stands for any text
};

// Whether `text` is `pattern` with each * standing for any text.
bool MatchesWildcard(const std::string& pattern, const std::string& text) {
    // Splits at the first star: the part before it must match literally, and the part after it is
    // tried at each later position by recursion. For "a*c" on "abbc" the "a" fits, then "c" is
    // tried on "bbc", "bc" and "c", and the last one matches.
    size_t star = pattern.find('*');
    if (star == std::string::npos)
        return pattern == text;
    // A text shorter than the part before the star compares as unequal here, so the loop below
    // starts within the text.
    if (text.compare(0, star, pattern, 0, star) != 0)
        return false;
    std::string rest = pattern.substr(star + 1);
    // The end of the text counts as a position too. That lets a star stand for nothing, and lets a
    // pattern ending in a star match: "a*" on "a" leaves an empty rest against an empty text.
    for (size_t from = star; from <= text.size(); ++from)
        if (MatchesWildcard(rest, text.substr(from)))
            return true;
    return false;
}

// For the number options the cases take values outside the range, text that is no whole number,
// and a flag with nothing after it. 4294967296 is one more than the largest seed. Zero is an error
// for --autoplay but allowed for --frames, as their messages say.
const UsageCase USAGE_ERRORS[] = {
    {{"--frames", "-1"}, "bowsiege: --frames takes a whole number of frames, 0 or more"},
    {{"--frames", "abc"}, "bowsiege: --frames takes a whole number of frames, 0 or more"},
    {{"--frames", "1.5"}, "bowsiege: --frames takes a whole number of frames, 0 or more"},
    {{"--headless", "--frames"}, "bowsiege: --frames takes a whole number of frames, 0 or more"},
    {{"--seed", "-3"}, "bowsiege: --seed takes a whole number from 0 to 4294967295"},
    {{"--seed", "4294967296"}, "bowsiege: --seed takes a whole number from 0 to 4294967295"},
    {{"--data-dir"}, "bowsiege: --data-dir takes a folder"},
    // The list of scenes grows with the game; it must at least name the first sandbox.
    {{"--scene", "castle"}, "bowsiege: --scene takes the name of a sandbox scene: *sandbox*"},
    {{"--content", "/no/such/folder"},
     "bowsiege: --content takes an existing folder of authored content"},
    {{"--autoplay", "0"}, "bowsiege: --autoplay takes a whole number of levels, 1 or more"},
    {{"--autoplay", "-4"}, "bowsiege: --autoplay takes a whole number of levels, 1 or more"},
    {{"--autoplay", "two"}, "bowsiege: --autoplay takes a whole number of levels, 1 or more"},
    {{"--headless", "--autoplay"}, "bowsiege: --autoplay takes a whole number of levels, 1 or more"},
    {{"--autoplay", "2", "--scene", "sandbox"},
     "bowsiege: --autoplay plays the game's own scenes and cannot open a --scene"},
    {{"--bogus"}, "bowsiege: --bogus is not an option"},
    {{"--headless", "play"}, "bowsiege: play is not a command"},
    {{"events", "--bogus"}, "bowsiege: --bogus is not an option"},
    {{"events", "--data-dir"}, "bowsiege: --data-dir takes a folder"},
};

}  // namespace

// The pattern covers the whole of standard error, line breaks included, so an extra log line
// before or after the two expected ones fails the case. Standard output has to stay empty.
TEST_F(CommandLine, UsageErrorsExitTwoWithOneLineNamingTheFlagThenTheHelpHint) {
    for (const UsageCase& c : USAGE_ERRORS) {
        // Joined only for the failure messages, to tell which row of the table went wrong.
        std::string args;
        for (auto& a : c.arguments) args += " " + a;
        Result r = Run(c.arguments);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_TRUE(
            MatchesWildcard(std::string(c.line) + "\nRun with --help for more information.\n", r.err))
            << args << " printed:\n"
            << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST_F(CommandLine, HelpListsTheOptionsAndExitsZero) {
    Result r = Run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--frames"), std::string::npos);
    EXPECT_NE(r.out.find("events"), std::string::npos);
}

TEST_F(CommandLine, SettingsFileThatIsAFolderExitsTwoNamingIt) {
    fs::path content = folder / "content";
    // Creates the content folder as well, so --content itself names an existing folder and the run
    // gets as far as the settings.
    fs::create_directories(content / "settings.json");
    Result r = Run({"--headless", "--frames", "1", "--content", content.string(), "--data-dir",
                    (folder / "data").string()});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("\"" + (content / "settings.json").string() + "\" is a directory"),
              std::string::npos)
        << r.err;
}

// Root reads and writes through permission bits, so the case every user can
// reach is taken: a journal beside the store that SQLite cannot open.
TEST_F(CommandLine, StoreFileTheGameMayNotUseStopsItWithExitTwoAndMovesNothing) {
    fs::path data = folder / "data";
    // The first run leaves a working store behind, so the second one can fail only because of the
    // journal put beside it.
    ASSERT_EQ(Run({"--headless", "--frames", "1", "--data-dir", data.string()}).code, 0);
    fs::create_directory(data / "prefs.db-journal");
    // Listed after the journal folder is made, so that folder belongs to both listings and any
    // difference comes from the second run.
    const auto before = FileNames(data);

    Result r = Run({"--headless", "--frames", "1", "--data-dir", data.string()});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("Preferences store \"" + (data / "prefs.db").string() +
                         "\" cannot be read or written (disk I/O error (Is a directory))"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(FileNames(data), before);
}

TEST_F(CommandLine, EventsOnADataDirThatIsAFileSaysItHoldsNoEventsAndFails) {
    fs::path file = folder / "notes.txt";
    WriteFile(file, "not a folder");
    Result r = Run({"events", "--data-dir", file.string()});
    EXPECT_EQ(r.code, 2);
    // Compared in full, not searched: this one sentence must be all that the command prints there.
    EXPECT_EQ(r.err, "\"" + file.string() +
                         "\" is not a data folder, so it holds no recorded events; pass --data-dir "
                         "with the game's data folder\n");
    EXPECT_EQ(r.out, "");
}

namespace {

// SQLite counts every write transaction in the file's header.
uint32_t StoreChangeCounter(const fs::path& file) {
    // The counter is four bytes at offset 24, highest byte first: 0, 0, 1, 2 reads as 258. A file
    // too short to hold it, such as an empty one, gives 0.
    std::string bytes = ReadFile(file);
    if (bytes.size() < 28)
        return 0;
    // Goes through uint8_t first because char may be signed: a byte of 0x80 or more would
    // otherwise widen to a huge number and spoil the other three.
    auto byte = [&](int i) { return uint32_t(uint8_t(bytes[size_t(i)])); };
    return byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
}

}  // namespace

// SDL turns a desktop's close request into a quit, as it does SIGTERM; the
// game then saves what it holds and exits 0, the saved progress intact.
TEST_F(CommandLine, AClosedWindowSavesTheStoreAndExitsZero) {
    // This game runs without --headless, and the offscreen driver lets it open a window on a
    // machine with no display. The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    fs::path data = folder / "data";
    fs::create_directory(data);
    const fs::path store = data / "prefs.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // The store is written by hand with one known value, so the test can tell whether existing
    // progress survives the run.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA user_version = 1;"
                     "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                     "INSERT INTO preferences VALUES ('G_Money', 250);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    // Read once the connection is closed, so the writes made by this setup are already counted and
    // only the game can raise the number further.
    const uint32_t before = StoreChangeCounter(store);

    Game game({"--data-dir", data.string()}, outputs, 0);
    // Polls every 50 ms, at most 400 times, which is about 20 seconds. The "Renderer:" line shows
    // that the game is up; a signal sent sooner would test an interrupted start instead of a
    // close.
    for (int i = 0; i < 400 && game.Err().find("Renderer:") == std::string::npos; ++i)
        usleep(50 * 1000);
    ASSERT_NE(game.Err().find("Renderer:"), std::string::npos) << "no window came up:\n"
                                                               << game.Err();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 0) << game.Err();
    EXPECT_GT(StoreChangeCounter(store), before) << "the store was written at the close";

    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // Stays -1 if the query returns no row, so a lost key fails the comparison at the end just as
    // a changed value does.
    int money = -1;
    sqlite3_exec(
        db, "SELECT value FROM preferences WHERE key = 'G_Money';",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            // Zero tells SQLite to go on; any other value would abort the query.
            return 0;
        },
        &money, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(money, 250);
}

/*
 * Checks how the data folder is chosen and then made ready. Resolve picks a path from the explicit
 * folder and the environment, and Prepare also creates that folder and reports why it cannot.
 * Environments are fakes built from maps and files live in temporary folders, so the real user's
 * settings play no part. The error texts are compared as well, because they tell the user which
 * option to pass.
 */
#include <gtest/gtest.h>

#include <map>

#include "FakeEnvironment.h"
#include "TempFolder.h"
#include "engine/platform/DataFolder.h"

using namespace engine;
using testing_support::FakeEnvironment;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

struct ResolveCase {
    // Also serves as the suffix of the test's name, where GoogleTest accepts only letters, digits
    // and underscores.
    const char* name;
    std::string explicitFolder;
    std::map<std::string, std::string> env;
    std::string expected;
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

}  // namespace

TEST_P(DataFolderResolve, PicksTheFolder) {
    const auto& c = GetParam();
    EXPECT_EQ(DataFolder::Resolve(c.explicitFolder, FakeEnvironment(c.env)),
              std::filesystem::path(c.expected));
}

// The order is the explicit folder, then XDG_DATA_HOME, then HOME. An explicit folder is used as
// given, even a relative one, and gets no subfolder. An XDG_DATA_HOME that is empty or relative
// counts as unset, so "data" with HOME "/home/p" falls through to the path under .local/share.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolve,
    ::testing::Values(
        ResolveCase{"ExplicitWins",
                    "/srv/save",
                    {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}},
                    "/srv/save"},
        ResolveCase{"ExplicitMayBeRelative", "saves", {{"HOME", "/home/p"}}, "saves"},
        ResolveCase{"XdgDataHome",
                    "",
                    {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}},
                    "/x/data/bowsiege"},
        ResolveCase{"RelativeXdgIsIgnored",
                    "",
                    {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}},
                    "/home/p/.local/share/bowsiege"},
        ResolveCase{"EmptyXdgIsIgnored",
                    "",
                    {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
                    "/home/p/.local/share/bowsiege"},
        ResolveCase{"HomeFallback", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/bowsiege"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, WithoutXdgOrHomeAsksForDataDir) {
    // The second environment sets both variables, but to an empty and a relative value, and must
    // fail just like the empty one.
    for (auto env :
         {std::map<std::string, std::string>{}, {{"HOME", ""}, {"XDG_DATA_HOME", "rel"}}}) {
        try {
            DataFolder::Resolve("", FakeEnvironment(env));
            // Reached only when Resolve returns normally. Without it, a missing exception would
            // let the test pass.
            ADD_FAILURE() << "expected a DataFolderError";
        } catch (const DataFolderError& e) {
            EXPECT_STREQ(e.what(),
                         "cannot choose a data folder: neither XDG_DATA_HOME (an absolute path) "
                         "nor HOME is set; "
                         "pass --data-dir FOLDER");
        }
    }
}

TEST(DataFolder, PrepareCreatesTheXdgFolderWithItsParents) {
    TempFolder temp;
    // Neither "deep" nor "share" exists yet, so Prepare has to create the whole chain.
    auto xdg = temp / "deep" / "share";
    auto folder = DataFolder::Prepare("", FakeEnvironment({{"XDG_DATA_HOME", xdg.string()}}));
    EXPECT_EQ(folder, xdg / "bowsiege");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Preparing again keeps what is there.
    WriteFile(folder / DataFolder::PREFERENCES_FILE, "x");
    DataFolder::Prepare("", FakeEnvironment({{"XDG_DATA_HOME", xdg.string()}}));
    EXPECT_TRUE(std::filesystem::exists(folder / DataFolder::PREFERENCES_FILE));
}

TEST(DataFolder, PrepareRefusesAFileInThePlaceOfTheFolder) {
    TempFolder temp;
    WriteFile(temp / "taken", "a file");
    try {
        DataFolder::Prepare((temp / "taken").string(), FakeEnvironment({}));
        ADD_FAILURE() << "expected a DataFolderError";
    } catch (const DataFolderError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the data folder \"" + (temp / "taken").string() +
                      "\" exists but is not a folder; pass --data-dir with another folder");
    }
}

TEST(DataFolder, PrepareReportsAFolderThatCannotBeCreated) {
    TempFolder temp;
    WriteFile(temp / "file", "a file");
    // The parent is a regular file, so no folder can be made under it, whatever rights the user
    // running the test has.
    auto wanted = temp / "file" / "saves";
    try {
        DataFolder::Prepare(wanted.string(), FakeEnvironment({}));
        ADD_FAILURE() << "expected a DataFolderError";
    } catch (const DataFolderError& e) {
        std::string message = e.what();
        // A search limited to position 0 gives 0 only if the message starts with this text. The
        // system's own reason follows and differs between platforms, so only the beginning and the
        // closing advice are checked.
        EXPECT_EQ(message.rfind("cannot create the data folder \"" + wanted.string() + "\": ", 0),
                  0u)
            << message;
        EXPECT_NE(message.find("; pass --data-dir with a folder you can write to"),
                  std::string::npos)
            << message;
    }
}

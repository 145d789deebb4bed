/*
 * Exercises the opening of web addresses without starting a browser. The SystemUrlOpener tests
 * give the opener a recording spawn function, then check both what it would have launched and what
 * it logged. The SpawnDetached tests start real processes instead. The last test swaps the
 * installed opener to see that Application::OpenURL goes through it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"

using namespace engine;

namespace {

struct Launch {
    std::string program;
    std::vector<std::string> argv;
};

// Records what would have been started instead of starting it.
class RecordingSpawn {
public:
    std::vector<Launch> launches;
    // Cleared by a test to make launches fail with the error text below; it is read at each
    // launch, so it can change after the opener is built.
    bool succeed = true;

    SpawnFunction Function() {
        // The lambda keeps a pointer to this recorder, so the recorder must outlive the opener and
        // must not be moved.
        return [this](const std::string& program, const std::vector<std::string>& argv,
                      std::string& error) {
            launches.push_back({program, argv});
            if (!succeed)
                error = "No such file or directory";
            return succeed;
        };
    }
};

class SystemUrlOpenerTest : public ::testing::Test {
protected:
    // Members are built in this order: opener takes its function from spawn, so spawn has to come
    // first.
    RecordingSpawn spawn;
    SystemUrlOpener opener{spawn.Function()};
    LogCapture log;
};

// Two empty fixtures keep the value lists apart, because a parameterized suite runs its tests with
// the values instantiated for its own name.
class RefusedAddress : public SystemUrlOpenerTest,
                       public ::testing::WithParamInterface<std::string> {};
class OpenedAddress : public SystemUrlOpenerTest,
                      public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST_P(RefusedAddress, IsNeverHandedOnAndLogsAnError) {
    EXPECT_FALSE(opener.Open(GetParam()));
    EXPECT_TRUE(spawn.launches.empty());
    // ASSERT ends the test here if nothing was logged, before Entries()[0] is read.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(log.Entries()[0].text.rfind("Refused to open \"", 0), 0u) << log.Entries()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Addresses, RefusedAddress,
                         ::testing::Values("", "file:///etc/passwd", "javascript:alert(1)",
                                           "ftp://example.com/x", "mailto:a@example.com",
                                           "example.com", "/usr/bin/xterm", "--help", "https://",
                                           "http:///path", "https://exa mple.com",
                                           "https://example.com/\n--new-window",
                                           "https://user:pw@example.com/", "https://example..com",
                                           "https://example.com:port/", "httpsx://example.com",
                                           std::string("https://a.com\0b", 15)));

TEST_P(OpenedAddress, GoesToXdgOpenAsOneArgument) {
    EXPECT_TRUE(opener.Open(GetParam()));
    ASSERT_EQ(spawn.launches.size(), 1u);
    EXPECT_EQ(spawn.launches[0].program, "xdg-open");
    EXPECT_EQ(spawn.launches[0].argv, (std::vector<std::string>{"xdg-open", GetParam()}));
    EXPECT_TRUE(log.Entries().empty());
}

// The last address is full of shell syntax and must still arrive unchanged as a single argument.
INSTANTIATE_TEST_SUITE_P(Addresses, OpenedAddress,
                         ::testing::Values("https://example.com",
                                           "http://example.com/privacy?x=1&y=2#top",
                                           "HTTPS://EXAMPLE.COM/", "http://127.0.0.1:8080/",
                                           "https://[::1]/terms",
                                           "https://example.com/$(touch${IFS}x);rm'\"`"));

TEST_F(SystemUrlOpenerTest, RefusalNamesTheAddressWithControlCharactersEscaped) {
    // This address has both a refused scheme and an escape character; the logged reason names the
    // latter, and the escape appears as the text \x1b.
    EXPECT_FALSE(opener.Open("file:///tmp/a\x1b[31m"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Refused to open \"file:///tmp/a\\x1b[31m\": only http and https addresses are opened "
        "(it contains a space or a control character)"));
}

TEST_F(SystemUrlOpenerTest, FailedLaunchReturnsFalseAndLogs) {
    spawn.succeed = false;
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Could not open \"https://example.com/\": xdg-open did not start (No "
                             "such file or directory)"));
}

TEST(SpawnDetached, StartsAProgramWithoutAShell) {
    std::string error;
    // A shell would split ";false" off as a second command; passed directly, it is just part of an
    // argument that true ignores.
    EXPECT_TRUE(SpawnDetached("true", {"true", "https://example.com/;false"}, error)) << error;
}

TEST(SpawnDetached, ReportsAProgramThatDoesNotExist) {
    std::string error;
    EXPECT_FALSE(SpawnDetached("bowsiege-no-such-program", {"bowsiege-no-such-program"}, error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST(UrlOpenerInstall, ApplicationOpensThroughTheInstalledOpener) {
    struct Recorder : IUrlOpener {
        std::vector<std::string> urls;
        bool Open(const std::string& url) override {
            urls.push_back(url);
            return true;
        }
    } recorder;
    // The recorder is a local, so the previous opener has to be put back before it goes out of
    // scope. The checks in between are EXPECTs, which do not leave the test early and skip that.
    IUrlOpener* before = UrlOpener::Install(&recorder);
    EXPECT_TRUE(Application::OpenURL("https://example.com/store"));
    EXPECT_EQ(&UrlOpener::Current(), &recorder);
    UrlOpener::Install(before);
    EXPECT_EQ(recorder.urls, (std::vector<std::string>{"https://example.com/store"}));
    EXPECT_NE(&UrlOpener::Current(), &recorder);
}

/*
 * Loads settings from a temporary JSON file together with a made-up environment, and checks which
 * source wins, what the errors say and what the description shows. Tests typically start from
 * GoodFile(), alter a part of it, write it and call Settings::Load directly or through
 * LoadError(), which turns a SettingsError into its text. Messages are compared whole, so new
 * wording in Settings has to be repeated in the tables here. The test key carries a marker that
 * messages are searched for, so a quoted key is noticed.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "FakeEnvironment.h"
#include "TempFolder.h"
#include "engine/platform/Settings.h"

using namespace engine;
using testing_support::FakeEnvironment;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// A well-formed key that no message may ever show.
const std::string KEY = "SeCrEt-" + std::string(72, 'k') + "_0123Z9";
// The start of KEY, so a message quoting just the beginning of the key is caught as well.
const std::string KEY_MARK = "SeCrEt";

using Env = std::map<std::string, std::string>;

// Holds the five required values. The optional adConsentDialog is left out, so tests using this
// unchanged also see its default.
nlohmann::json GoodFile() {
    return {{"adSdkKey", KEY},
            {"rewardedAdUnitId", "00ff00ff00ff00ff"},
            {"storeUrl", "https://store.example.com/app?id=1"},
            {"privacyUrl", "https://example.com/privacy"},
            {"termsUrl", "http://example.com/terms"}};
}

class SettingsFile : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "settings.json";

    void Write(const nlohmann::json& json) { WriteFile(file, json.dump()); }
    // Worded exactly as error messages and Describe() name the file, for building the expected
    // texts.
    std::string FileSource() const { return "settings file \"" + file.string() + "\""; }

    // The error message of loading, or "" when it loaded.
    std::string LoadError(const Env& env = {}) {
        // Catches SettingsError alone; another kind of exception escapes and fails the test
        // instead of passing for a message.
        try {
            Settings::Load(file, FakeEnvironment(env));
        } catch (const SettingsError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(SettingsFile, LoadsEveryValueFromTheFile) {
    Write(GoodFile());
    Settings s = Settings::Load(file, FakeEnvironment({}));
    EXPECT_EQ(s.AdSdkKey(), KEY);
    EXPECT_EQ(s.RewardedAdUnitId(), "00ff00ff00ff00ff");
    EXPECT_EQ(s.StoreUrl(), "https://store.example.com/app?id=1");
    EXPECT_EQ(s.PrivacyUrl(), "https://example.com/privacy");
    EXPECT_EQ(s.TermsUrl(), "http://example.com/terms");
}

TEST_F(SettingsFile, EnvironmentWinsOverTheFile) {
    Write(GoodFile());
    // 86 characters, the length a key must have, so it passes the same check as one from the file.
    const std::string otherKey(86, 'Q');
    Settings s = Settings::Load(
        file, FakeEnvironment({{"BOWSIEGE_AD_SDK_KEY", otherKey},
                               {"BOWSIEGE_REWARDED_AD_UNIT", "abcdefabcdef0123"},
                               {"BOWSIEGE_STORE_URL", "https://other.example.com/store"},
                               {"BOWSIEGE_PRIVACY_URL", "https://other.example.com/p"},
                               {"BOWSIEGE_TERMS_URL", "https://other.example.com/t"}}));
    EXPECT_EQ(s.AdSdkKey(), otherKey);
    EXPECT_EQ(s.RewardedAdUnitId(), "abcdefabcdef0123");
    EXPECT_EQ(s.StoreUrl(), "https://other.example.com/store");
    EXPECT_EQ(s.PrivacyUrl(), "https://other.example.com/p");
    EXPECT_EQ(s.TermsUrl(), "https://other.example.com/t");
}

TEST_F(SettingsFile, EnvironmentFillsAValueTheFileLacks) {
    auto json = GoodFile();
    json.erase("rewardedAdUnitId");
    Write(json);
    EXPECT_EQ(
        Settings::Load(file, FakeEnvironment({{"BOWSIEGE_REWARDED_AD_UNIT", "1234567890abcdef"}}))
            .RewardedAdUnitId(),
        "1234567890abcdef");
}

namespace {

// One malformed value and where it comes from. Exactly one of field and variable is set; the test
// looks at field first and reads variable when field is null. The problem is the text expected
// between the brackets of the message.
struct BadValue {
    const char* name;
    const char* field;     // changed in the file, or
    const char* variable;  // set in the environment
    std::string value;
    const char* problem;
};

const char* KEY_FORM = "86 characters of letters, digits, '-' and '_'";
const char* UNIT_FORM = "16 lower-case hexadecimal digits (0-9, a-f)";
const char* URL_FORM = "an http:// or https:// address with a host";

// Built from KEY when the program starts, so KEY must stay defined above it. Cases about a bad
// character keep the right length, so that the length is not what fails: 40 characters, a space
// and the 45 from position 41 on make 86 again.
const BadValue BAD_VALUES[] = {
    {"KeyTooShort", "adSdkKey", nullptr, KEY.substr(0, 85), "it has 85 characters"},
    {"KeyTooLong", "adSdkKey", nullptr, KEY + "x", "it has 87 characters"},
    {"KeyWithDot", "adSdkKey", nullptr, KEY.substr(0, 85) + ".",
     "it contains a character that is not allowed"},
    {"KeyWithSpace", nullptr, "BOWSIEGE_AD_SDK_KEY", KEY.substr(0, 40) + " " + KEY.substr(41),
     "it contains a character that is not allowed"},
    {"KeyEmptyInEnvironment", nullptr, "BOWSIEGE_AD_SDK_KEY", "", "it has 0 characters"},
    {"UnitUpperCase", "rewardedAdUnitId", nullptr, "00FF00FF00FF00FF",
     "it contains a character that is not allowed"},
    {"UnitNotHex", "rewardedAdUnitId", nullptr, "00ff00ff00ff00fg",
     "it contains a character that is not allowed"},
    {"UnitTooShort", nullptr, "BOWSIEGE_REWARDED_AD_UNIT", "00ff00ff00ff00f",
     "it has 15 characters"},
    {"StoreNotHttp", "storeUrl", nullptr, "ftp://store.example.com",
     "it does not start with http:// or https://"},
    {"StoreNoScheme", nullptr, "BOWSIEGE_STORE_URL", "store.example.com",
     "it does not start with http:// or https://"},
    {"PrivacyNoHost", "privacyUrl", nullptr, "https:///privacy", "it has no host"},
    {"PrivacyJavascript", nullptr, "BOWSIEGE_PRIVACY_URL", "javascript:alert(1)",
     "it does not start with http:// or https://"},
    {"TermsWithSpace", "termsUrl", nullptr, "https://example.com/te rms",
     "it contains a space or a control character"},
    {"TermsEmpty", nullptr, "BOWSIEGE_TERMS_URL", "", "it is empty"},
    {"ConsentDialogCapitalised", "adConsentDialog", nullptr, "Applies",
     "it is not one of the names"},
    {"ConsentDialogEmpty", nullptr, "BOWSIEGE_AD_CONSENT_DIALOG", "", "it is not one of the names"},
};

// Names not listed fall through to termsUrl, so a new variable in the table needs its own branch
// here.
const char* FieldOfVariable(const std::string& variable) {
    if (variable == "BOWSIEGE_AD_SDK_KEY")
        return "adSdkKey";
    if (variable == "BOWSIEGE_REWARDED_AD_UNIT")
        return "rewardedAdUnitId";
    if (variable == "BOWSIEGE_STORE_URL")
        return "storeUrl";
    if (variable == "BOWSIEGE_PRIVACY_URL")
        return "privacyUrl";
    if (variable == "BOWSIEGE_AD_CONSENT_DIALOG")
        return "adConsentDialog";
    return "termsUrl";
}

// The three address settings share the last line. A new setting of another form needs a branch, or
// its message would be compared with the wrong text.
const char* FormOf(const std::string& field) {
    if (field == "adSdkKey")
        return KEY_FORM;
    if (field == "rewardedAdUnitId")
        return UNIT_FORM;
    if (field == "adConsentDialog")
        return "one of unknown, applies, doesNotApply";
    return URL_FORM;
}

class MalformedSetting : public SettingsFile, public ::testing::WithParamInterface<BadValue> {};

}  // namespace

TEST_P(MalformedSetting, IsAnErrorNamingTheSettingItsSourceAndTheForm) {
    const BadValue& bad = GetParam();
    auto json = GoodFile();
    Env env;
    std::string field, source;
    if (bad.field) {
        json[bad.field] = bad.value;
        field = bad.field;
        source = FileSource();
    } else {
        // The file keeps its good value for the same setting, so an error here also shows that a
        // bad variable does not quietly fall back to the file. This holds for an empty variable
        // too: it counts as set.
        env[bad.variable] = bad.value;
        field = FieldOfVariable(bad.variable);
        source = std::string("environment variable ") + bad.variable;
    }
    Write(json);
    std::string message = LoadError(env);
    EXPECT_EQ(message, "setting \"" + field + "\" from the " + source + " is malformed (" +
                           bad.problem + "); expected " + FormOf(field));
    // Checked in each case, since the real key is in the file even when another setting is the
    // malformed one.
    EXPECT_EQ(message.find(KEY_MARK), std::string::npos) << "the key leaked into: " << message;
}

INSTANTIATE_TEST_SUITE_P(Values, MalformedSetting, ::testing::ValuesIn(BAD_VALUES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, TheConsentDialogStateIsOptionalAndOverridable) {
    Write(GoodFile());
    // Neither source gives a value here, and loading still succeeds with "unknown".
    EXPECT_EQ(Settings::Load(file, FakeEnvironment({})).AdConsentDialog(), "unknown");
    auto json = GoodFile();
    json["adConsentDialog"] = "doesNotApply";
    Write(json);
    EXPECT_EQ(Settings::Load(file, FakeEnvironment({})).AdConsentDialog(), "doesNotApply");
    EXPECT_EQ(Settings::Load(file, FakeEnvironment({{"BOWSIEGE_AD_CONSENT_DIALOG", "applies"}}))
                  .AdConsentDialog(),
              "applies");
}

// A value is judged only if it is used: the file's "not an id" does no harm while the environment
// supplies sixteen valid digits.
TEST_F(SettingsFile, GoodEnvironmentValueHidesAMalformedOneInTheFile) {
    auto json = GoodFile();
    json["rewardedAdUnitId"] = "not an id";
    Write(json);
    EXPECT_EQ(LoadError({{"BOWSIEGE_REWARDED_AD_UNIT", "0000000000000000"}}), "");
}

TEST_F(SettingsFile, FileProblemsNameTheFile) {
    const std::string name = "\"" + file.string() + "\"";
    // The message is compared whole. A case with neither contents nor the folder flag leaves
    // nothing at the path.
    struct Case {
        const char* what;
        std::optional<std::string> contents;  // nullopt: no file at all
        std::string message;
        bool folder = false;  // a folder in the file's place
    };
    auto missingKey = GoodFile();
    missingKey.erase("adSdkKey");
    auto numberUnit = GoodFile();
    numberUnit["rewardedAdUnitId"] = 1234;
    // For the cut-off text, the opening up to and including the key's first quote is 14 bytes and
    // KEY is 86, so the text ends at byte 100 and the parser reports 101, which is 15 + 86.
    const Case cases[] = {
        {"no file", std::nullopt,
         "cannot read the settings file " + name +
             "; it holds the deployment values (see content/settings.json)"},
        // The parser stops one byte past the end, where the text ran out.
        {"cut-off JSON", "{\"adSdkKey\": \"" + KEY,
         "the settings file " + name + " is not valid JSON (at byte " +
             std::to_string(15 + KEY.size()) + "); expected an object of texts"},
        {"a number no type can hold", "{\"adSdkKey\": 1E999999999}",
         "the settings file " + name +
             " is not valid JSON (a number is out of range); expected an object of texts"},
        {"an array", "[1, 2]",
         "the settings file " + name + " is not a JSON object; expected an object of texts"},
        {"a missing key", missingKey.dump(),
         "setting \"adSdkKey\" is missing from the settings file " + name + "; expected " +
             KEY_FORM + " (or set BOWSIEGE_AD_SDK_KEY)"},
        {"a number", numberUnit.dump(),
         "setting \"rewardedAdUnitId\" in the settings file " + name + " is not a text; expected " +
             UNIT_FORM},
        {"a folder", std::nullopt,
         "the settings file " + name +
             " is a directory; expected a JSON file of the deployment values (see "
             "content/settings.json)",
         true},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, and does nothing when there is no file. The folder
        // case puts nothing inside its folder, which remove would also need to delete it.
        std::filesystem::remove(file);
        if (c.folder)
            std::filesystem::create_directory(file);
        if (c.contents)
            WriteFile(file, *c.contents);
        std::string message = LoadError();
        EXPECT_EQ(message, c.message) << c.what;
        // The cut-off case matters most: the JSON library's own error text quotes what it last
        // read, which here is the key.
        EXPECT_EQ(message.find(KEY_MARK), std::string::npos) << c.what;
    }
}

TEST_F(SettingsFile, DescriptionRedactsTheKeyAndNamesTheSources) {
    Write(GoodFile());
    // One value from the environment, one left to its default and the rest from the file, so the
    // line below shows all three kinds of source.
    Settings s =
        Settings::Load(file, FakeEnvironment({{"BOWSIEGE_TERMS_URL", "https://t.example.com/"}}));
    EXPECT_EQ(
        s.Describe(),
        "adSdkKey=<redacted, 86 characters> (from " + FileSource() +
            "); rewardedAdUnitId=00ff00ff00ff00ff (from " + FileSource() +
            "); storeUrl=https://store.example.com/app?id=1 (from " + FileSource() +
            "); privacyUrl=https://example.com/privacy (from " + FileSource() +
            "); termsUrl=https://t.example.com/ (from environment variable BOWSIEGE_TERMS_URL)"
            "; adConsentDialog=unknown (from default)");
}

// Reads the settings file in the source tree with an empty environment, so that variables set on
// the developer's machine can neither hide a bad value nor cause a failure. Load throws on a
// malformed value, which alone would fail the test.
TEST(SettingsDefaults, ShippedSettingsFileIsWellFormed) {
    Settings s =
        Settings::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content" / "settings.json",
                       FakeEnvironment({}));
    EXPECT_EQ(s.AdSdkKey().size(), Settings::AD_SDK_KEY_LENGTH);
    EXPECT_EQ(s.RewardedAdUnitId().size(), Settings::AD_UNIT_ID_LENGTH);
}

TEST(SettingsCurrent, HoldsTheInstalledSettings) {
    TempFolder folder;
    WriteFile(folder / "s.json", GoodFile().dump());
    Settings::Install(Settings::Load(folder / "s.json", FakeEnvironment({})));
    EXPECT_EQ(Settings::Current().PrivacyUrl(), "https://example.com/privacy");
    // Puts empty settings back, so that tests running later in the same process do not see the
    // values installed here.
    Settings::Install(Settings());
    EXPECT_EQ(Settings::Current().PrivacyUrl(), "");
}

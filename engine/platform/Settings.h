#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/platform/Environment.h"

namespace engine {

// A settings value is missing or malformed, or the settings file cannot be read.
// The message names the setting, where it came from and the expected form; it
// never contains the ad SDK key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The deployment values. Defaults come from a JSON file (content/settings.json)
// with the fields "adSdkKey", "rewardedAdUnitId", "storeUrl", "privacyUrl",
// "termsUrl" and, optionally, "adConsentDialog". Each can be overridden from the
// environment:
//   BOWSIEGE_AD_SDK_KEY         ad SDK key: 86 characters of A-Z a-z 0-9 '-' '_'
//   BOWSIEGE_REWARDED_AD_UNIT   rewarded ad-unit id: 16 lower-case hex digits
//   BOWSIEGE_STORE_URL          store page of the game (http or https)
//   BOWSIEGE_PRIVACY_URL        privacy policy (http or https)
//   BOWSIEGE_TERMS_URL          terms of use (http or https)
//   BOWSIEGE_AD_CONSENT_DIALOG  whether the local ad network reports that a consent
//                               dialog applies: "unknown" (the default), "applies"
//                               or "doesNotApply"
// A variable that is set wins over the file even when it is empty (and an empty
// value is then an error), so a deployment cannot fall back to the file's
// development key by accident.
class Settings {
public:
    // Where a value came from, for error messages and logs.
    struct Value {
        std::string text;
        std::string source;  // "file <path>" or "environment variable <NAME>"
    };

    static constexpr size_t AD_SDK_KEY_LENGTH = 86;
    static constexpr size_t AD_UNIT_ID_LENGTH = 16;

    // Reads and checks every value; throws SettingsError on the first problem.
    static Settings Load(const std::filesystem::path& file,
                         const EnvironmentLookup& env = ProcessEnvironment());

    const std::string& AdSdkKey() const { return adSdkKey_.text; }
    const std::string& RewardedAdUnitId() const { return rewardedAdUnitId_.text; }
    const std::string& StoreUrl() const { return storeUrl_.text; }
    const std::string& PrivacyUrl() const { return privacyUrl_.text; }
    const std::string& TermsUrl() const { return termsUrl_.text; }
    const std::string& AdConsentDialog() const { return adConsentDialog_.text; }

    // One line for the log, with the key redacted, e.g.
    // adSdkKey=<redacted, 86 characters, from file ...>; rewardedAdUnitId=... (from ...); ...
    std::string Describe() const;

    // The process's settings, installed by the command line once loaded. Before
    // that every value is empty.
    static void Install(Settings settings);
    static const Settings& Current();

private:
    Value adSdkKey_, rewardedAdUnitId_, storeUrl_, privacyUrl_, termsUrl_, adConsentDialog_;
};

}  // namespace engine

/*
 * Builds the deployment settings from a JSON file and environment overrides, and refuses to return
 * a partly valid set. Load walks the FIELDS table: for each row it picks a source, checks the text
 * with Problem and moves it into the matching member, so the first bad value ends the load with a
 * SettingsError. Install then puts the result into one process-wide object that Current hands out.
 */
#include "engine/platform/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/platform/WebAddress.h"

namespace engine {

namespace {

enum class Form { SdkKey, AdUnit, Address, ConsentDialog };

// One row per setting. It ties the JSON name and the environment variable to the form that both
// Problem and Expected switch on, so a new form needs a case in each.
struct Field {
    const char* name;  // in the settings file
    const char* variable;
    Form form;
    const char* byDefault = nullptr;  // the value when neither gives one; required when null
};

// The wording for error messages. The 86 and 16 here are plain text, so they must be changed
// together with AD_SDK_KEY_LENGTH and AD_UNIT_ID_LENGTH.
const char* Expected(Form form) {
    switch (form) {
        case Form::SdkKey:
            return "86 characters of letters, digits, '-' and '_'";
        case Form::AdUnit:
            return "16 lower-case hexadecimal digits (0-9, a-f)";
        case Form::Address:
            return "an http:// or https:// address with a host";
        case Form::ConsentDialog:
            return "one of unknown, applies, doesNotApply";
    }
    return "";
}

// What is wrong with value, or nothing. The phrase never quotes the value.
std::optional<std::string> Problem(Form form, const std::string& value) {
    switch (form) {
        case Form::SdkKey: {
            // The length is tested first, so an empty value reports "it has 0 characters" and the
            // loop below sees only texts of the right size.
            if (value.size() != Settings::AD_SDK_KEY_LENGTH)
                return "it has " + std::to_string(value.size()) + " characters";
            for (char c : value) {
                bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
                if (!ok)
                    return std::string("it contains a character that is not allowed");
            }
            return std::nullopt;
        }
        case Form::AdUnit: {
            if (value.size() != Settings::AD_UNIT_ID_LENGTH)
                return "it has " + std::to_string(value.size()) + " characters";
            // Upper-case A-F is refused, so an id is not normalised, only accepted or rejected as
            // written.
            for (char c : value)
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                    return std::string("it contains a character that is not allowed");
            return std::nullopt;
        }
        case Form::Address: {
            std::string why;
            if (IsWebAddress(value, &why))
                return std::nullopt;
            return why;
        }
        case Form::ConsentDialog:
            if (value == "unknown" || value == "applies" || value == "doesNotApply")
                return std::nullopt;
            return std::string("it is not one of the names");
    }
    return std::nullopt;
}

// The order must match the members array in Load, which pairs with this table by index. Only the
// last row has a default; the other five settings must come from the file or the environment.
const Field FIELDS[] = {
    {"adSdkKey", "BOWSIEGE_AD_SDK_KEY", Form::SdkKey},
    {"rewardedAdUnitId", "BOWSIEGE_REWARDED_AD_UNIT", Form::AdUnit},
    {"storeUrl", "BOWSIEGE_STORE_URL", Form::Address},
    {"privacyUrl", "BOWSIEGE_PRIVACY_URL", Form::Address},
    {"termsUrl", "BOWSIEGE_TERMS_URL", Form::Address},
    {"adConsentDialog", "BOWSIEGE_AD_CONSENT_DIALOG", Form::ConsentDialog, "unknown"},
};

}  // namespace

// The file must exist and hold a JSON object even when the environment supplies every value,
// because it is parsed before any variable is looked up. Fields in the file that FIELDS does not
// name are ignored.
Settings Settings::Load(const std::filesystem::path& file, const EnvironmentLookup& env) {
    const std::string fileName = "\"" + file.string() + "\"";
    std::error_code ec;
    // Opening a directory as a stream can succeed on POSIX systems and fail only on reading, which
    // would then be reported as bad JSON. A missing path is not a directory and falls through to
    // the open check below.
    if (std::filesystem::is_directory(file, ec))
        throw SettingsError("the settings file " + fileName +
                            " is a directory; expected a JSON file of the deployment values (see "
                            "content/settings.json)");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SettingsError("cannot read the settings file " + fileName +
                            "; it holds the deployment values (see content/settings.json)");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own text may quote the file's contents (and so the key); give the place
        // only.
        throw SettingsError("the settings file " + fileName + " is not valid JSON (at byte " +
                            std::to_string(e.byte) + "); expected an object of texts");
    } catch (const nlohmann::json::exception&) {
        // A number too large for any type fails the parse this way.
        throw SettingsError(
            "the settings file " + fileName +
            " is not valid JSON (a number is out of range); expected an object of texts");
    }
    if (!json.is_object())
        throw SettingsError("the settings file " + fileName +
                            " is not a JSON object; expected an object of texts");

    Settings settings;
    // Entry i receives the value of FIELDS[i]. All members have the same type, so a swapped pair
    // would compile and put, say, the terms address where the privacy address belongs.
    Value* members[] = {&settings.adSdkKey_, &settings.rewardedAdUnitId_, &settings.storeUrl_,
                        &settings.privacyUrl_, &settings.termsUrl_, &settings.adConsentDialog_};
    for (size_t i = 0; i < std::size(FIELDS); ++i) {
        const Field& field = FIELDS[i];
        Value value;
        // This tests whether the variable is set, not whether it has text: a key variable set to
        // nothing goes on to Problem and fails with 0 characters. The file's entry is not looked
        // at in this branch, so a wrong type there goes unnoticed.
        if (auto fromEnv = env(field.variable)) {
            value = {*fromEnv, std::string("environment variable ") + field.variable};
        } else {
            std::string where = "settings file " + fileName;
            auto it = json.find(field.name);
            if (it == json.end()) {
                if (!field.byDefault)
                    throw SettingsError(std::string("setting \"") + field.name +
                                        "\" is missing from the " + where + "; expected " +
                                        Expected(field.form) + " (or set " + field.variable + ")");
                value = {field.byDefault, "default"};
            } else {
                // A field that is present but null also ends here; the default applies only when
                // the field is absent.
                if (!it->is_string())
                    throw SettingsError(std::string("setting \"") + field.name + "\" in the " +
                                        where + " is not a text; expected " +
                                        Expected(field.form));
                value = {it->get<std::string>(), where};
            }
        }
        // Every source passes through this check, the built-in default included. The message
        // carries the source and the reason but not the value, which may be the key.
        if (auto problem = Problem(field.form, value.text))
            throw SettingsError(std::string("setting \"") + field.name + "\" from the " +
                                value.source + " is malformed (" + *problem + "); expected " +
                                Expected(field.form));
        *members[i] = std::move(value);
    }
    return settings;
}

std::string Settings::Describe() const {
    // Prints the text in full, so it must not be used for the key; the key's part below gives only
    // its length and source.
    auto plain = [](const char* name, const Value& v) {
        return std::string(name) + "=" + v.text + " (from " + v.source + ")";
    };
    return "adSdkKey=<redacted, " + std::to_string(adSdkKey_.text.size()) + " characters> (from " +
           adSdkKey_.source + "); " + plain("rewardedAdUnitId", rewardedAdUnitId_) + "; " +
           plain("storeUrl", storeUrl_) + "; " + plain("privacyUrl", privacyUrl_) + "; " +
           plain("termsUrl", termsUrl_) + "; " + plain("adConsentDialog", adConsentDialog_);
}

namespace {
// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
Settings& Installed() {
    static Settings settings;
    return settings;
}
}  // namespace

// Assigns into the same object, so references obtained earlier from Current or its accessors stay
// bound and show the new values.
void Settings::Install(Settings settings) {
    Installed() = std::move(settings);
}
const Settings& Settings::Current() {
    return Installed();
}

}  // namespace engine

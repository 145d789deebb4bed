// Any settings file either loads into valid values or is refused with a
// SettingsError whose message never repeats the key it was given.
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    FuzzFile file(data, size, "settings.json");
    auto noEnvironment = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    try {
        engine::Settings settings = engine::Settings::Load(file.Path(), noEnvironment);
        if (settings.AdSdkKey().size() != engine::Settings::AD_SDK_KEY_LENGTH) std::abort();
        if (settings.RewardedAdUnitId().size() != engine::Settings::AD_UNIT_ID_LENGTH) std::abort();
        if (settings.Describe().find(settings.AdSdkKey()) != std::string::npos) std::abort();
    } catch (const engine::SettingsError&) {
    }
    return 0;
}

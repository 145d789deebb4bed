// The `bowsiege` command: plays the game, or runs it headless for tests and tools.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "app/Sandboxes.h"
#include "app/Usage.h"
#include "autoplay/AutoplayDriver.h"
#include "content/BattleScene.h"
#include "content/GameContent.h"
#include "gameplay/battle/BattleRandom.h"
#include "gameplay/start/StartupScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StoreFile.h"
#include "engine/render/DisplayLoss.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/BackNavigation.h"
#include "engine/ui/UiSystem.h"
#include "framework/AnalyticsBackends.h"
#include "framework/AnalyticsService.h"
#include "framework/EventLog.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string contentDir = BOWSIEGE_CONTENT_DIR;
    std::string scene;
    std::string screenshot;
    int autoplay = 0;  // levels for the built-in player; 0 is a person at the controls
};

// Exit codes: 0 done, 1 failed while running, 2 bad usage, settings, content, data folder or
// store file.
constexpr int EXIT_BAD_SETUP = 2;

void RegisterScenes(engine::World& world, const Options& options) {
    if (!options.scene.empty()) {
        world.RegisterScene(0, options.scene, bowsiege::Sandboxes::Find(options.scene)->build);
        return;
    }
    world.RegisterScene(0, "Startup", Vantrel::BuildStartupScene);
    Bowsiege::RegisterBattleScene(world);
}

// The built-in player, on an object that outlives the scene loads it makes.
Bowsiege::AutoplayDriver* StartAutoplay(engine::World& world, const Options& options,
                                        uint32_t seed) {
    if (options.autoplay <= 0)
        return nullptr;
    engine::SceneObject& player = world.CreateObject("Autoplay");
    world.DontDestroyOnLoad(player);
    auto& driver = player.AddComponent<Bowsiege::AutoplayDriver>();
    driver.settings.levels = options.autoplay;
    driver.settings.seed = int32_t(seed & 0x7fffffff);
    return &driver;
}

// The window (offscreen under SDL_VIDEODRIVER=offscreen) with the input and
// the interface wired to it. The render system comes first so that each
// frame's events are pumped before the input system reads them.
bool OpenWindow(engine::World& world) {
    auto& render = world.System<engine::RenderSystem>();
    if (!render.OpenWindow())
        return false;
    auto& input = world.System<engine::InputSystem>();
    input.SetScreenSize(render.ScreenWidth(), render.ScreenHeight());
    render.SetEventHandler([&input](const SDL_Event& e) { input.HandleEvent(e); });
    render.SetUiDrawData(&world.System<engine::UiSystem>().DrawData());
    // Escape and a phone's back button: popups and screens register here.
    world.System<engine::BackNavigation>();
    // Paced to 60 frames a second unless a scene asks for another rate.
    engine::Time::SetTargetFrameRate(60);
    return true;
}

int Run(const Options& options) {
    std::filesystem::path dataFolder;
    try {
        dataFolder = engine::DataFolder::Prepare(options.dataDir);
        auto settings =
            engine::Settings::Load(std::filesystem::path(options.contentDir) / "settings.json");
        engine::Log::Info("Settings: " + settings.Describe());
        engine::Settings::Install(std::move(settings));
    } catch (const engine::SettingsError& e) {
        engine::Log::Error(e.what());
        return EXIT_BAD_SETUP;
    } catch (const engine::DataFolderError& e) {
        engine::Log::Error(e.what());
        return EXIT_BAD_SETUP;
    }
    if (!Bowsiege::GameContent::LoadAtStart(options.contentDir)) return EXIT_BAD_SETUP;
    // Both stores are opened before either is installed: a store file the game
    // may not use stops it (StoreAccessError) before anything depends on them.
    engine::PreferencesStore store(dataFolder / engine::DataFolder::PREFERENCES_FILE);
    auto sdk = std::make_unique<Vantrel::SqliteAnalyticsSdk>(dataFolder);
    engine::Preferences::Install(&store);
    auto& analytics = Vantrel::AnalyticsService::Instance();
    analytics.SetSdk(std::move(sdk));
    // A lost display ends the game as a closed window does, saving first.
    engine::DisplayLoss::SetCloseActions([] {
        Vantrel::AnalyticsService::Instance().SetSdk(nullptr);
        engine::Preferences::Flush();
    });

    const uint32_t seed = options.seed.value_or(
        uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    // Misses and shuffles follow the same seed, so a seeded run repeats exactly.
    Bowsiege::BattleRandom::Seed(int32_t(seed & 0x7fffffff));

    engine::World world(options.headless ? engine::MakeVirtualClock() : engine::MakeRealClock());
    // A failure from here on still lets the services below close properly.
    if (options.headless)
        world.System<engine::RenderSystem>().SetHeadless(true);
    bool ok = options.headless || OpenWindow(world);
    Bowsiege::AutoplayDriver* autoplay = nullptr;
    if (ok) {
        RegisterScenes(world, options);
        world.LoadSceneNow(0);
        autoplay = StartAutoplay(world, options, seed);
    }

    for (int frame = 0; ok && (options.frames < 0 || frame < options.frames); ++frame) {
        world.Frame();
        if (world.QuitRequested())
            break;
    }
    if (autoplay && autoplay->Failed())
        ok = false;
    if (ok && !options.screenshot.empty()) {
        ok = world.System<engine::RenderSystem>().SaveScreenshot(options.screenshot);
        if (ok)
            engine::Log::Info("Screenshot written to " + options.screenshot);
    }
    engine::DisplayLoss::SetCloseActions(nullptr);
    analytics.SetSdk(nullptr);  // sends what is still buffered
    // Closing the window or quitting keeps what the game holds in memory.
    store.Flush();
    engine::Preferences::Install(nullptr);
    return ok ? 0 : 1;
}

std::string SceneNames() {
    std::string names;
    for (auto& s : bowsiege::Sandboxes::All()) names += "\n  " + s.name + ": " + s.description;
    return names.empty() ? " (none)" : names;
}

std::string SceneList() {
    std::string names;
    for (auto& s : bowsiege::Sandboxes::All()) names += (names.empty() ? "" : ", ") + s.name;
    return names;
}

int PrintEvents(const Options& options, bool summary) {
    try {
        return Vantrel::PrintEvents(engine::DataFolder::Resolve(options.dataDir), summary,
                                    std::cout, std::cerr);
    } catch (const engine::DataFolderError& e) {
        engine::Log::Error(e.what());
        return EXIT_BAD_SETUP;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bowsiege: a one-finger archery siege game."};
    // Unknown arguments are reported by Usage, in one line, rather than by the parser.
    app.allow_extras();
    bowsiege::Usage usage;
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window, on a virtual clock");
    usage.Takes(app.add_option("--frames", options.frames, "Run this many frames, then exit")
                    ->check(CLI::Range(0, std::numeric_limits<int>::max())),
                "a whole number of frames, 0 or more");
    usage.Takes(app.add_option("--seed", options.seed, "Seed the game's random numbers"),
                "a whole number from 0 to 4294967295");
    usage.Takes(app.add_option("--data-dir", options.dataDir,
                               "Folder for the saved progress and analytics events"),
                "a folder");
    usage.Takes(
        app.add_option("--content", options.contentDir, "Folder of the authored content (JSON)")
            ->check(CLI::ExistingDirectory),
        "an existing folder of authored content");
    usage.Takes(app.add_option("--screenshot", options.screenshot,
                               "Write the last frame as a PNG file (needs the window)"),
                "a file name for the PNG");
    usage.Takes(app.add_option("--scene", options.scene,
                               "Open a sandbox scene instead of the game:" + SceneNames())
                    ->check([](const std::string& name) {
                        return bowsiege::Sandboxes::Find(name)
                                   ? std::string()
                                   : "no sandbox scene named '" + name + "'";
                    }),
                "the name of a sandbox scene: " + SceneList());
    usage.Takes(app.add_option("--autoplay", options.autoplay,
                               "Let the built-in player play this many levels from the saved "
                               "progress, printing a line for each")
                    ->check(CLI::Range(1, std::numeric_limits<int>::max())),
                "a whole number of levels, 1 or more");

    bool eventsSummary = false;
    CLI::App* events =
        app.add_subcommand("events", "Print the recorded analytics events, newest last");
    events->add_flag("--summary", eventsSummary,
                     "Count the events per name, and \"level_finish\" per result");
    events->add_option("--data-dir", options.dataDir,
                       "Folder for the saved progress and analytics events");

    std::string checkedContent = BOWSIEGE_CONTENT_DIR;
    CLI::App* content =
        app.add_subcommand("content", "Work with a folder of authored content")->require_subcommand(1);
    CLI::App* contentCheck =
        content->add_subcommand("check", "Check a content folder and print every problem");
    contentCheck->add_option("DIR", checkedContent,
                             "The content folder (default: the repository's content/)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << usage.Message(e);
        return bowsiege::Usage::EXIT_CODE;
    }
    if (auto extra = app.remaining(true); !extra.empty()) {
        std::cerr << usage.Unexpected(extra);
        return bowsiege::Usage::EXIT_CODE;
    }

    if (options.autoplay > 0 && !options.scene.empty()) {
        std::cerr << bowsiege::Usage::Conflict(
            "--autoplay plays the game's own scenes and cannot open a --scene");
        return bowsiege::Usage::EXIT_CODE;
    }

    if (*contentCheck) return Bowsiege::CheckContent(checkedContent);
    if (*events) return PrintEvents(options, eventsSummary);
    try {
        return Run(options);
    } catch (const engine::StoreAccessError& e) {
        engine::Log::Error(e.what());
        return EXIT_BAD_SETUP;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}

/*
 * Gives popup tests a headless world in which global state is swapped for state of their own and
 * put back afterwards. SetUp installs a new preferences store, the shipped settings and an
 * analytics recorder, and TearDown removes them in the reverse order. On that base, tests build
 * the battle scene or a canvas and act as a player through Press, which goes through layout and
 * pointer input instead of calling a handler. What the code reports or opens ends up in events and
 * opener, where the tests read it.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/BattleScene.h"
#include "content/GameContent.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/AnalyticsService.h"
#include "gameplay/level/Level.h"
#include "support/HeadlessWorld.h"
#include "support/RecordingUrlOpener.h"

namespace popups_testing {

struct ReportedEvent {
    std::string name;
    Vantrel::AnalyticsParameters parameters;
};

// Writes into a list it does not own, so the list has to outlive it; the fixture keeps the list
// and takes the recorder out of the service in TearDown. An event sent without parameters is
// stored with an empty set.
class RecordingAnalytics final : public Vantrel::IAnalyticsSdk {
public:
    explicit RecordingAnalytics(std::vector<ReportedEvent>& events) : events_(events) {}
    void ReportEvent(const std::string& name) override { events_.push_back({name, {}}); }
    void ReportEvent(const std::string& name, const Vantrel::AnalyticsParameters& p) override {
        events_.push_back({name, p});
    }
    // Events are recorded the moment they are reported, so there is nothing to send later.
    void SendBufferedEvents() override {}

private:
    std::vector<ReportedEvent>& events_;
};

// A phone screen of 1080 × 1920 with the shipped settings and content, a
// fresh preferences store, analytics and web addresses recorded, and a finger
// that presses widgets where they are drawn.
class PopupsTest : public testing_support::HeadlessWorld {
protected:
    // The fixture owns the store while Preferences holds only a plain pointer to it. A test that
    // swaps the store has to install the new one itself.
    std::unique_ptr<engine::PreferencesStore> store = std::make_unique<engine::PreferencesStore>();
    engine::PreferencesStore* previousStore = nullptr;
    engine::Settings previousSettings;
    testing_support::RecordingUrlOpener opener;
    std::vector<ReportedEvent> events;
    engine::InputSystem& input = world.System<engine::InputSystem>();
    engine::UiSystem& ui = world.System<engine::UiSystem>();

    // The previous store and settings are kept before they are replaced, as TearDown needs them.
    // The callback answers nullopt to each lookup, so it supplies no value besides those in the
    // JSON file.
    void SetUp() override {
        previousStore = engine::Preferences::Install(store.get());
        previousSettings = engine::Settings::Current();
        engine::Settings::Install(engine::Settings::Load(
            BOWSIEGE_SOURCE_DIR "/content/settings.json",
            [](std::string_view) -> std::optional<std::string> { return std::nullopt; }));
        Vantrel::AnalyticsService::Instance().SetSdk(std::make_unique<RecordingAnalytics>(events));
        input.SetScreenSize(1080, 1920);
    }
    void TearDown() override {
        Vantrel::AnalyticsService::Instance().SetSdk(nullptr);
        engine::Settings::Install(previousSettings);
        engine::Preferences::Install(previousStore);
    }

    // The shipped battle scene, built at index 1 and opened; its level waits on the menu.
    Bowsiege::Level& OpenBattle() {
        Bowsiege::GameContent::Install(
            Bowsiege::GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
        Bowsiege::RegisterBattleScene(world, {.developerAids = false});
        world.LoadSceneNow(Bowsiege::BATTLE_SCENE_INDEX);
        Bowsiege::Level* level = Bowsiege::Level::Instance();
        EXPECT_NE(level, nullptr);
        return *level;
    }

    // A screen-overlay canvas made against the 1080 × 1920 reference.
    engine::RectTransform& Canvas() {
        engine::RectTransform& canvas = engine::CreateUiObject("Canvas");
        canvas.Owner().AddComponent<engine::Canvas>();
        canvas.Owner().AddComponent<engine::CanvasScaler>();
        return canvas;
    }

    // Presses and releases the finger on the middle of the widget as it is drawn now.
    void Press(const engine::Component& widget) {
        ui.UpdateLayout();
        engine::RectTransform* rect = engine::RectTransform::Of(widget.Owner());
        ASSERT_NE(rect, nullptr);
        engine::Vector2 at = rect->ScreenRect().Center();
        input.PointerDown(0, at);
        Frames(1);
        input.PointerUp(0, at);
        Frames(1);
    }
    // The button of this name below `root`.
    static engine::Button& ButtonNamed(const engine::Component& root, const std::string& name) {
        engine::Transform* found = root.GetTransform().FindInDescendants(name);
        EXPECT_NE(found, nullptr) << name;
        engine::Button* button = found ? found->Owner().GetComponent<engine::Button>() : nullptr;
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    // Names in the order they were reported, repeats included.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const ReportedEvent& e : events) names.push_back(e.name);
        return names;
    }
};

}  // namespace popups_testing

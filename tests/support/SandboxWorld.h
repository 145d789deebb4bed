#pragma once

#include <filesystem>

#include "app/Sandboxes.h"
#include "content/GameContent.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "support/HeadlessWorld.h"

namespace testing_support {

// A sandbox scene of `bowsiege --scene` on the null renderer at the reference
// screen size, with the shipped content and the player's own store installed
// around it.
class SandboxWorld : public HeadlessWorld {
protected:
    engine::PreferencesStore playerStore;
    engine::PreferencesStore* previous = nullptr;

    void SetUp() override {
        previous = engine::Preferences::Install(&playerStore);
        Bowsiege::GameContent::Install(
            Bowsiege::GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
        world.System<engine::RenderSystem>().SetScreenSize(540, 960);
        world.System<engine::InputSystem>().SetScreenSize(540, 960);
    }
    void TearDown() override {
        engine::Preferences::Install(previous);
        Bowsiege::GameContent::Install(engine::ContentSet());
    }
    void Open(const char* name) {
        const bowsiege::Sandbox* sandbox = bowsiege::Sandboxes::Find(name);
        ASSERT_NE(sandbox, nullptr) << name;
        world.RegisterScene(0, name, sandbox->build);
        world.LoadSceneNow(0);
    }
};

}  // namespace testing_support

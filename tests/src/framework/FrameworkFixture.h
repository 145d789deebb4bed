#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/platform/Preferences.h"
#include "support/HeadlessWorld.h"

namespace framework_tests {

// A headless world with a fresh in-memory preferences store (a fresh install).
class FrameworkTest : public testing_support::HeadlessWorld {
protected:
    engine::PreferencesStore store;
    engine::PreferencesStore* previous = nullptr;
    void SetUp() override { previous = engine::Preferences::Install(&store); }
    void TearDown() override { engine::Preferences::Install(previous); }
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("bowsiege-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace framework_tests

#pragma once

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace testing_support {

// The process's URL opener while it lives: it notes the addresses it is given
// instead of opening them, and puts the previous opener back when it goes.
class RecordingUrlOpener final : public engine::IUrlOpener {
public:
    std::vector<std::string> opened;

    RecordingUrlOpener() : previous_(engine::UrlOpener::Install(this)) {}
    ~RecordingUrlOpener() override { engine::UrlOpener::Install(previous_); }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

private:
    engine::IUrlOpener* previous_;
};

}  // namespace testing_support

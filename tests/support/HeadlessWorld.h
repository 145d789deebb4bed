#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace testing_support {

// A world on the virtual clock (60 frames a second) for one test.
class HeadlessWorld : public ::testing::Test {
protected:
    engine::World world{engine::MakeVirtualClock(1.0 / 60.0)};

    engine::SceneObject& Make(const std::string& name, engine::Transform* parent = nullptr) {
        return world.CreateObject(name, parent);
    }
    void Frames(int n) { world.RunFrames(n); }
    void Seconds(double s) { world.RunSeconds(s); }
};

}  // namespace testing_support

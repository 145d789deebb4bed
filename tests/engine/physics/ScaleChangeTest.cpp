#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"

using namespace engine;
using engine::physics_detail::ScaleChanged;

namespace {

struct ScaleChangeCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    bool changed;
};

const ScaleChangeCase SCALE_CHANGES[] = {
    {"the same", {1, 1, 1}, {1, 1, 1}, false},
    {"last-bit wobble", {1, 1, 1}, {0.99999994f, 1.0000001f, 1}, false},
    {"a tenth of a percent", {1, 1, 1}, {1.001f, 1, 1}, true},
    {"doubled", {0.5f, 0.5f, 0.5f}, {1, 1, 1}, true},
    {"from nothing", {0, 0, 0}, {1e-3f, 0, 0}, true},
    {"mirrored", {1, 1, 1}, {-1, 1, 1}, true},
};

}  // namespace

TEST(ScaleChange, OnlyARealChangeCounts) {
    for (const ScaleChangeCase& c : SCALE_CHANGES)
        EXPECT_EQ(ScaleChanged(c.from, c.to), c.changed) << c.name;
}

// A bone turning under its parent reads back a lossy scale that is exact only now and
// then; none of those readings may count as a change of its body's scale.
TEST(ScaleChange, ATurningBoneKeepsItsScale) {
    World world;
    Transform& parent = world.CreateObject("Arm").GetTransform();
    Transform& bone = world.CreateObject("Forearm", &parent).GetTransform();
    bone.SetLocalEulerAngles({10, 20, 30});
    int inexact = 0;
    for (int degrees = 0; degrees < 360; degrees += 3) {
        parent.SetEulerAngles({float(degrees), float(degrees) * 0.5f, 17});
        const Vector3 scale = bone.LossyScale();
        if (scale != Vector3(1))
            ++inexact;
        EXPECT_FALSE(ScaleChanged(Vector3(1), scale)) << degrees;
    }
    EXPECT_GT(inexact, 0);  // the wobble this guards against is there
}

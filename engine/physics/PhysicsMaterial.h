#pragma once

#include <algorithm>
#include <string>

#include "engine/core/Object.h"

namespace engine {

// How two touching colliders combine their friction or their bounciness. When
// the two modes differ, the later one in this list wins.
enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };

inline float CombineMaterialValues(float a, PhysicsMaterialCombine modeA, float b,
                                   PhysicsMaterialCombine modeB) {
    switch (std::max(modeA, modeB)) {
        case PhysicsMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

// Surface properties shared by colliders (an asset: World::AddAsset<PhysicsMaterial>).
// Two touching colliders combine their friction and their bounciness by their
// combine modes (CombineMaterialValues); values are read when a contact starts.
// Colliders without one use the defaults.
class PhysicsMaterial final : public Object {
public:
    explicit PhysicsMaterial(
        std::string name = "Default", float friction = 0.6f, float bounciness = 0.0f,
        PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average,
        PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average)
        : Object(std::move(name)),
          friction(friction),
          bounciness(bounciness),
          frictionCombine(frictionCombine),
          bounceCombine(bounceCombine) {}

    float friction;    // 0 slides freely
    float bounciness;  // 0 no bounce, 1 keeps all speed
    PhysicsMaterialCombine frictionCombine;
    PhysicsMaterialCombine bounceCombine;
};

}  // namespace engine

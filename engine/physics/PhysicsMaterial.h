#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// Surface properties shared by colliders (an asset: World::AddAsset<PhysicsMaterial>).
// Two touching colliders average their friction and their bounciness; values
// are read when a contact starts. Colliders without one use the defaults.
class PhysicsMaterial final : public Object {
public:
    explicit PhysicsMaterial(std::string name = "Default", float friction = 0.6f,
                             float bounciness = 0.0f)
        : Object(std::move(name)), friction(friction), bounciness(bounciness) {}

    float friction;    // 0 slides freely
    float bounciness;  // 0 no bounce, 1 keeps all speed
};

}  // namespace engine

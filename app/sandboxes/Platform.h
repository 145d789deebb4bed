#pragma once

#include "engine/core/Math.h"

namespace engine {
class PhysicsMaterial;
class SceneObject;
class World;
}  // namespace engine

namespace bowsiege {

// A block of earth with a grass top, its top face centred at `top`; solid, on
// `layer`, with `material` (or the default surface).
engine::SceneObject& AddPlatform(engine::World& world, const char* name, const engine::Vector3& top,
                                 const engine::Vector3& size, int layer = 0,
                                 engine::PhysicsMaterial* material = nullptr);

}  // namespace bowsiege

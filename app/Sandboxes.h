#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace bowsiege {

// Small scenes that each show one feature: `bowsiege --scene NAME`.
struct Sandbox {
    std::string name;
    std::string description;
    engine::SceneBuilder build;
};

class Sandboxes {
public:
    static bool Add(Sandbox sandbox);
    static const Sandbox* Find(const std::string& name);
    static const std::vector<Sandbox>& All();
};

}  // namespace bowsiege

// Registers a sandbox from a file in app/sandboxes/:
// BOWSIEGE_SANDBOX(sandbox, "primitives, lights, joystick and debug menu", BuildSandboxScene);
#define BOWSIEGE_SANDBOX(NAME, DESCRIPTION, BUILDER) \
    static const bool registered_sandbox_##NAME =    \
        ::bowsiege::Sandboxes::Add(::bowsiege::Sandbox{#NAME, DESCRIPTION, BUILDER})

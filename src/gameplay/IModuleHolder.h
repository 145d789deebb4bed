#pragma once

namespace engine {
class SceneObject;
}

namespace Bowsiege {

// What a castle offers the modules on it: a module whose balloon pops leaves
// its castle through this, found on the module's parent or above it.
class IModuleHolder {
public:
    virtual ~IModuleHolder() = default;
    // `module` is the module's scene object; the holder forgets it, nothing more.
    virtual void RemoveModule(engine::SceneObject& module) = 0;
};

}  // namespace Bowsiege

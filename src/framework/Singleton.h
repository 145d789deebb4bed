#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Vantrel {

// Base of a scene component of which one instance lives in the loaded scenes
// (`class Level : public engine::Cloneable<Level, SingletonMono<Level>>`).
// The instance is found by searching the loaded scenes, inactive objects
// included, and never created here.
template <class T>
class SingletonMono : public engine::Behaviour {
public:
    // Empty when no such component is loaded; the search runs again on the next access.
    static T* Instance() {
        if (!instance && engine::World::HasCurrent())
            instance = engine::Ref<T>(engine::World::Current().FindObjectOfType<T>(true));
        return instance.Get();
    }

private:
    // Reads empty once the component is destroyed, so a stale one is never returned.
    static inline engine::Ref<T> instance;
};

// Base of a plain service created on first access and kept for the rest of the process.
template <class T>
class LazySingleton {
public:
    static T& Instance() {
        // Never freed: services outlive every scene and are used until the process ends.
        if (!instance)
            instance = new T();
        return *instance;
    }

protected:
    LazySingleton() = default;

private:
    static inline T* instance = nullptr;
};

}  // namespace Vantrel

#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/core/Math.h"
#include "framework/ObjectsPool.h"

namespace Vantrel {

// One pool per template, keyed by the template's instance id. The spawner's
// object survives scene loads, and with it every pool.
class Spawner final : public engine::Cloneable<Spawner> {
public:
    // The registered spawner; a new "Spawner" scene object when there is none.
    static Spawner& Instance();

    // At the origin, unrotated, at the scene root.
    template <class T>
    static T* SpawnPrefab(const T& prefab) {
        return As<T>(Spawn(prefab, engine::Vector3(0), engine::math::Identity(), nullptr));
    }
    // At the parent's world position and rotation, as its child.
    template <class T>
    static T* SpawnPrefab(const T& prefab, engine::Transform* parent) {
        engine::Vector3 position = parent ? parent->Position() : engine::Vector3(0);
        engine::Quaternion rotation = parent ? parent->Rotation() : engine::math::Identity();
        return As<T>(Spawn(prefab, position, rotation, parent));
    }
    template <class T>
    static T* SpawnPrefab(const T& prefab, const engine::Vector3& position,
                          const engine::Quaternion& rotation) {
        return As<T>(Spawn(prefab, position, rotation, nullptr));
    }
    template <class T>
    static T* SpawnPrefab(const T& prefab, const engine::Vector3& position,
                          const engine::Quaternion& rotation, engine::Transform* parent) {
        return As<T>(Spawn(prefab, position, rotation, parent));
    }

    // Back to the pool of template `id`; logs "No pool was created for : " when there is none.
    static void ReturnObject(int id, engine::Object& poolObject);
    static void ReturnObject(const engine::Object& prefab, engine::Object& poolObject);
    // Throws std::out_of_range for a template that was never spawned.
    static ObjectsPool& GetPool(const engine::Object& prefab);
    // Takes back every copy that is out, in every pool; the pools stay.
    static void Clear();

    const std::unordered_map<int, engine::Ref<ObjectsPool>>& ObjectPoolsById() const {
        return objectPoolsById;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Object* Spawn(const engine::Object& prefab, const engine::Vector3& position,
                                 const engine::Quaternion& rotation, engine::Transform* parent);
    template <class T>
    static T* As(engine::Object* object) {
        if constexpr (std::is_same_v<T, engine::Object>)
            return object;
        else
            return dynamic_cast<T*>(object);
    }

    static inline engine::Ref<Spawner> instance;
    std::unordered_map<int, engine::Ref<ObjectsPool>> objectPoolsById;
};

}  // namespace Vantrel

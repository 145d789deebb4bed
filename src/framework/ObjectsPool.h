#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Vantrel {

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    // Takes a handed-out object back.
    virtual void ReturnObject(T obj) = 0;
    virtual T GetObject() = 0;
};

// A component on a pooled template, told when its copy goes back into its pool.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    // The template the spawner made this copy from; 0 when not made by the spawner.
    virtual int PrefabId() const = 0;
    virtual void SetPrefabId(int id) = 0;
    virtual void OnReturnToPool() = 0;
};

// Ready copies of one template, handed out last-returned first. The template
// is a scene object or a component of one; copies of a component's object are
// handed out as that component. Copies only ever come back, never get destroyed here.
class ObjectsPool final : public engine::Cloneable<ObjectsPool>,
                          public IObjectPool<engine::Object*> {
public:
    // Sets the template and makes the first copy.
    void Setup(const engine::Object& prefab);
    // Activates and hands out the copy returned last, making one when none is ready.
    // Empty only when the template is gone.
    engine::Object* GetObject() override;
    // Puts a handed-out copy back under the pool, inactive. A copy that is not
    // out (returned twice, or from another pool) is ignored. A copy handed out as
    // a component may also come back as its scene object.
    void ReturnObject(engine::Object* obj) override;
    // Takes back every handed-out copy.
    void Clear();

    // A new scene object "Pool_" + the template's name under `parent`, with a pool holding one
    // copy.
    static ObjectsPool& BuildPool(const engine::Object& prefab, engine::Transform* parent);

    engine::Object* Prefab() const { return prefab.Raw(); }
    const std::vector<engine::Ref<engine::Object>>& InsidePool() const { return insidePool; }
    // In the order they were handed out.
    const std::vector<engine::Ref<engine::Object>>& OutsidePool() const { return outsidePool; }

private:
    void SpawnObject();

    std::vector<engine::Ref<engine::Object>> insidePool;
    std::vector<engine::Ref<engine::Object>> outsidePool;
    engine::Ref<engine::Object> prefab;
};

// The name a template shows: its own, or its scene object's for a component.
std::string ObjectName(const engine::Object& object);
// The scene object of a scene object or component; empty for anything else.
engine::SceneObject* SceneObjectOf(engine::Object* object);
// The first component of the object that is a pool object.
IPoolObject* FindPoolObject(const engine::SceneObject& object);

}  // namespace Vantrel

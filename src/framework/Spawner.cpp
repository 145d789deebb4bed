/*
 * Routes spawn and return requests to one ObjectsPool per template, found by the template's
 * instance id. Spawn builds the pool on first use, takes a copy from it, places the copy and
 * stores the id in its IPoolObject, so that the copy can later go back by id alone. The static
 * calls reach the shared map through Instance, which creates a spawner when none is registered.
 */
#include "framework/Spawner.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Vantrel {

using engine::Object;
using engine::SceneObject;

// Relies on Awake having run by the time AddComponent returns: Awake is what sets the handle
// dereferenced below.
Spawner& Spawner::Instance() {
    if (!instance)
        engine::World::Current().CreateObject("Spawner").AddComponent<Spawner>();
    return *instance;
}

void Spawner::Awake() {
    instance = engine::Ref<Spawner>(this);
    engine::World& world = GetWorld();
    if (!GetTransform().Parent())
        world.DontDestroyOnLoad(Owner());
}

// A spawner that a later one has replaced must not wipe the newer registration.
void Spawner::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

Object* Spawner::Spawn(const Object& prefab, const engine::Vector3& position,
                       const engine::Quaternion& rotation, engine::Transform* parent) {
    int id = prefab.GetInstanceID();
    Spawner& spawner = Instance();
    auto& pools = spawner.objectPoolsById;
    // A pool destroyed since the last spawn leaves an empty handle under its id. insert_or_assign
    // overwrites it, where a plain insert would keep the dead entry.
    auto it = pools.find(id);
    if (it == pools.end() || !it->second)
        it = pools
                 .insert_or_assign(id, engine::Ref<ObjectsPool>(&ObjectsPool::BuildPool(
                                           prefab, &spawner.GetTransform())))
                 .first;
    Object* copy = it->second->GetObject();
    if (!copy)
        return nullptr;

    SceneObject* placed = nullptr;
    if (auto* b = dynamic_cast<engine::Behaviour*>(copy))
        placed = &b->Owner();
    else if (auto* o = dynamic_cast<SceneObject*>(copy))
        placed = o;
    if (!placed)
        return copy;  // built-in components and assets go out as they are

    IPoolObject* poolObject = FindPoolObject(*placed);
    engine::Transform& t = placed->GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetParent(parent, true);
    if (poolObject)
        poolObject->SetPrefabId(id);
    return copy;
}

void Spawner::ReturnObject(int id, Object& poolObject) {
    auto& pools = Instance().objectPoolsById;
    auto it = pools.find(id);
    if (it == pools.end() || !it->second) {
        engine::Log::Error("No pool was created for : " + ObjectName(poolObject));
        return;
    }
    it->second->ReturnObject(&poolObject);
}

void Spawner::ReturnObject(const Object& prefab, Object& poolObject) {
    ReturnObject(prefab.GetInstanceID(), poolObject);
}

// A template never spawned makes at() throw std::out_of_range; a destroyed pool throws the same
// type, so callers have one exception to handle.
ObjectsPool& Spawner::GetPool(const Object& prefab) {
    auto& pool = Instance().objectPoolsById.at(prefab.GetInstanceID());
    if (!pool)
        throw std::out_of_range("The pool of '" + ObjectName(prefab) + "' was destroyed");
    return *pool;
}

void Spawner::Clear() {
    for (auto& [id, pool] : Instance().objectPoolsById)
        if (pool)
            pool->Clear();
}

}  // namespace Vantrel

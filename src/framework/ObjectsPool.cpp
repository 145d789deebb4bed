/*
 * Keeps the copies of one template in two lists, ready and handed out, and moves them between the
 * two. GetObject takes from the back of the ready list and spawns only when no live copy is left
 * there; ReturnObject moves a copy the other way, and Clear does so for the handed-out ones in
 * turn. The lists hold Ref handles that read empty once a copy is destroyed elsewhere, so they are
 * tested before use. Activating, deactivating and OnReturnToPool can run code that changes the
 * lists, so no iterator is kept across those calls.
 */
#include "framework/ObjectsPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Vantrel {

using engine::Object;
using engine::Ref;
using engine::SceneObject;

std::string ObjectName(const Object& object) {
    if (auto* c = dynamic_cast<const engine::Component*>(&object))
        return c->Owner().Name();
    return object.Name();
}

SceneObject* SceneObjectOf(Object* object) {
    if (auto* o = dynamic_cast<SceneObject*>(object))
        return o;
    if (auto* c = dynamic_cast<engine::Component*>(object))
        return &c->Owner();
    return nullptr;
}

IPoolObject* FindPoolObject(const SceneObject& object) {
    for (auto& c : object.Components())
        if (auto* p = dynamic_cast<IPoolObject*>(c.get()))
            return p;
    return nullptr;
}

namespace {
// Script components and scene objects are switched on and off with their copy;
// built-in components and assets are handed out as they are.
SceneObject* ActivatedObjectOf(Object* object) {
    if (auto* o = dynamic_cast<SceneObject*>(object))
        return o;
    if (auto* b = dynamic_cast<engine::Behaviour*>(object))
        return &b->Owner();
    return nullptr;
}
}  // namespace

void ObjectsPool::Setup(const Object& prefabObject) {
    prefab = Ref<Object>(&prefabObject);
    SpawnObject();
}

void ObjectsPool::SpawnObject() {
    Object* source = prefab.Raw();
    engine::World& world = GetWorld();
    Object* copy = nullptr;
    if (auto* o = dynamic_cast<SceneObject*>(source))
        copy = &world.Instantiate(*o);
    else if (auto* c = dynamic_cast<engine::Component*>(source))
        copy = &world.Instantiate(*c);
    // The copy stays null when the template was destroyed or is neither a scene object nor a
    // component. Nothing is added then, which is how GetObject comes to return null.
    if (!copy) {
        engine::Log::Error("Pool '" + Owner().Name() + "' has no template to copy");
        return;
    }
    insidePool.emplace_back(copy);
}

Object* ObjectsPool::GetObject() {
    // Copies destroyed with a scene can no longer be handed out.
    std::erase_if(insidePool, [](const Ref<Object>& r) { return !r; });
    if (insidePool.empty())
        SpawnObject();
    if (insidePool.empty())
        return nullptr;
    Ref<Object> copy = insidePool.back();
    insidePool.pop_back();
    outsidePool.push_back(copy);
    if (SceneObject* o = ActivatedObjectOf(copy.Raw()))
        o->SetActive(true);
    return copy.Raw();
}

void ObjectsPool::ReturnObject(Object* obj) {
    if (!obj)
        return;
    auto it = std::find_if(outsidePool.begin(), outsidePool.end(),
                           [&](const Ref<Object>& r) { return r.Raw() == obj; });
    // A copy handed out as a component is listed as that component, so its scene object matches no
    // entry by pointer. This second search compares owners instead; destroyed entries are skipped
    // first.
    if (it == outsidePool.end() && dynamic_cast<SceneObject*>(obj))
        it = std::find_if(outsidePool.begin(), outsidePool.end(),
                          [&](const Ref<Object>& r) { return r && SceneObjectOf(r.Raw()) == obj; });
    if (it == outsidePool.end())
        return;
    Ref<Object> copy = *it;
    if (SceneObject* o = ActivatedObjectOf(copy.Raw())) {
        IPoolObject* poolObject = FindPoolObject(*o);
        // poolObject is a raw pointer to a component of this object. The Ref shows whether the
        // object still exists after the reparenting and SetActive, and OnReturnToPool is called
        // only if it does.
        Ref<SceneObject> self(o);
        o->GetTransform().SetParent(&GetTransform(), true);
        o->SetActive(false);
        if (poolObject && self)
            poolObject->OnReturnToPool();
    }
    // The callbacks above may have handed copies out or in; find it again.
    auto again = std::find(outsidePool.begin(), outsidePool.end(), copy);
    if (again == outsidePool.end())
        return;
    outsidePool.erase(again);
    insidePool.push_back(copy);
}

void ObjectsPool::Clear() {
    while (!outsidePool.empty()) {
        Ref<Object> first = outsidePool.front();
        if (!first) {
            // Destroyed while out (with its scene): nothing to take back.
            outsidePool.erase(outsidePool.begin());
            continue;
        }
        // An unchanged size with the same copy still in front means ReturnObject took nothing
        // back. Dropping that entry keeps the loop from running forever.
        size_t before = outsidePool.size();
        ReturnObject(first.Raw());
        if (outsidePool.size() == before && !outsidePool.empty() && outsidePool.front() == first)
            outsidePool.erase(outsidePool.begin());
    }
}

ObjectsPool& ObjectsPool::BuildPool(const Object& prefabObject, engine::Transform* parent) {
    SceneObject& holder =
        engine::World::Current().CreateObject("Pool_" + ObjectName(prefabObject), parent);
    // The holder scene object owns the pool, so the returned reference is good only while that
    // object exists.
    auto& pool = holder.AddComponent<ObjectsPool>();
    pool.prefab = Ref<Object>(&prefabObject);
    pool.SpawnObject();
    return pool;
}

}  // namespace Vantrel

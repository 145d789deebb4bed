#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Delivers a pointer event to the handlers of one object, or of the first
// object up the parents that has one. Only active and enabled components take events.
class ExecuteEvents {
public:
    template <class H>
    static bool HasHandler(const SceneObject& object) {
        if (!object.ActiveInHierarchy())
            return false;
        for (auto& c : object.Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled())
                return true;
        return false;
    }

    // The object itself or its nearest ancestor with a handler of this kind.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* object) {
        for (SceneObject* o = object; o;
             o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Owner() : nullptr)
            if (HasHandler<H>(*o))
                return o;
        return nullptr;
    }

    // Calls every handler of this kind on the object; true when there was one.
    template <class H>
    static bool Execute(SceneObject* object, PointerEventData& data,
                        void (H::*method)(PointerEventData&)) {
        if (!object)
            return false;
        std::vector<Ref<Component>> handlers;
        for (auto& c : object->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled())
                handlers.emplace_back(c.get());
        // A handler may switch others off or destroy them; each is checked before its call.
        for (auto& ref : handlers)
            if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
                (dynamic_cast<H*>(c)->*method)(data);
        return !handlers.empty();
    }

    // Delivers to the first object up from `object` with a handler; returns it.
    template <class H>
    static SceneObject* ExecuteHierarchy(SceneObject* object, PointerEventData& data,
                                         void (H::*method)(PointerEventData&)) {
        SceneObject* target = GetEventHandler<H>(object);
        if (!target)
            return nullptr;
        // The handler may destroy its own object.
        Ref<SceneObject> keep(target);
        Execute<H>(target, data, method);
        return keep.Get();
    }
};

}  // namespace engine

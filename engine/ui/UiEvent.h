#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

// The listener list of a widget (a button's press, a scroll view's change).
// Two kinds, as an authored interface needs: persistent listeners name a
// component and one of its methods and travel with copies (a reference into the
// copied tree is moved to the copy); listeners added at run time with
// AddListener stay with the original, so a copy starts without them.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : persistent_(other.persistent_) {}
    UiEvent& operator=(const UiEvent& other) {
        persistent_ = other.persistent_;
        return *this;
    }

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Removes the run-time listeners; persistent ones stay, as authored.
    void RemoveAllListeners() { listeners_.clear(); }
    template <class T>
    void AddPersistentListener(T& target, void (T::*method)(Args...)) {
        persistent_.push_back(Persistent{
            Ref<Component>(&target),
            [method](Component* c, Args... args) { (static_cast<T*>(c)->*method)(args...); }});
    }
    void RemoveAllPersistentListeners() { persistent_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    size_t PersistentListenerCount() const { return persistent_.size(); }

    // Persistent listeners first, then run-time ones. Changes made by a listener
    // take effect from the next call; a destroyed target is skipped.
    void Invoke(Args... args) {
        auto persistent = persistent_;
        auto listeners = listeners_;
        for (auto& p : persistent)
            if (Component* c = p.target.Get())
                p.call(c, args...);
        for (auto& l : listeners) l(args...);
    }

private:
    struct Persistent {
        Ref<Component> target;
        std::function<void(Component*, Args...)> call;
    };
    std::vector<Persistent> persistent_;
    std::vector<Listener> listeners_;
};

}  // namespace engine

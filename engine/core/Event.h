#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace engine {

using EventToken = uint64_t;

// A multicast list of handlers, raised synchronously in subscription order.
// Handlers may subscribe or unsubscribe while it is being raised: a handler
// removed during a raise is not called by it, one added is called from the next.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = ++lastToken_;
        handlers_.push_back(Entry{token, std::move(handler), false});
        return token;
    }
    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(EventToken token) {
        for (auto& e : handlers_)
            if (e.token == token && !e.removed) {
                e.removed = true;
                ++removed_;
            }
        Compact();
    }
    void operator-=(EventToken token) { Unsubscribe(token); }

    void Clear() {
        for (auto& e : handlers_) e.removed = true;
        removed_ = handlers_.size();
        Compact();
    }

    bool Empty() const { return handlers_.size() == removed_; }
    size_t Count() const { return handlers_.size() - removed_; }

    void Raise(Args... args) {
        if (Empty()) return;
        ++raising_;
        // Elements of a deque stay in place while handlers append to it.
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (!handlers_[i].removed) handlers_[i].handler(args...);
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        bool removed;
    };
    void Compact() {
        if (raising_ || removed_ == 0) return;
        std::erase_if(handlers_, [](const Entry& e) { return e.removed; });
        removed_ = 0;
    }

    std::deque<Entry> handlers_;
    EventToken lastToken_ = 0;
    size_t removed_ = 0;
    int raising_ = 0;
};

}  // namespace engine

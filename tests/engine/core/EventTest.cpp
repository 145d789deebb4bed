/*
 * Pins down the order in which an event calls its handlers and what happens when a handler
 * subscribes, unsubscribes, clears or raises the same event during a raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::EventToken;

TEST(Events, RaiseCallsHandlersInSubscriptionOrder) {
    Event<int> e;
    std::vector<std::string> calls;
    e += [&](int v) { calls.push_back("a" + std::to_string(v)); };
    e += [&](int v) { calls.push_back("b" + std::to_string(v)); };
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Events, EmptyEventIsSkipped) {
    Event<> e;
    EXPECT_TRUE(e.Empty());
    e.Raise();
    EventToken t = e.Subscribe([] {});
    EXPECT_EQ(e.Count(), 1u);
    e.Unsubscribe(t);
    EXPECT_TRUE(e.Empty());
}

TEST(Events, ChangesWhileRaising) {
    Event<> e;
    std::vector<std::string> calls;
    EventToken second = 0;
    EventToken self = 0;
    // The handler captures the token variables by reference, so it sees the values assigned here
    // and below before Raise runs.
    self = e += [&] {
        calls.push_back("first");
        e.Unsubscribe(self);   // removes itself
        e.Unsubscribe(second); // removes one that has not run yet
        e += [&] { calls.push_back("late"); };
    };
    second = e += [&] { calls.push_back("second"); };
    e += [&] { calls.push_back("third"); };
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}))
        << "a removed handler is not called; an added one waits for the next raise";
    calls.clear();
    e.Raise();
    // The first handler removed itself, so "late" was added just once.
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
}

TEST(Events, NestedRaiseAndClearInsideAHandler) {
    Event<int> e;
    int calls = 0;
    e += [&](int depth) {
        ++calls;
        if (depth < 2) e.Raise(depth + 1);
    };
    e += [&](int depth) {
        if (depth == 0) e.Clear();
    };
    e.Raise(0);
    // Depths 0, 1 and 2 each count once. The clear happens at depth 0, after the nested raises
    // have returned.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(e.Empty());
}

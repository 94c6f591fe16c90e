/*
 * Registers small lambdas on events, raises the events and compares the recorded calls with the
 * expected order. The harder cases change the listener list while a raise is running: a listener
 * removes itself or another, adds many more, or raises the same event again. Together they fix the
 * rule that a removal takes effect at once, even for raises already under way, while an addition
 * waits for the next raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

namespace {

using engine::Event;
using engine::ListenerId;
using ::testing::ElementsAre;

TEST(EventTest, CallsListenersInOrderWithTheArgument) {
    Event<double> cashChanged;
    std::vector<std::string> calls;
    cashChanged.Add([&](double cash) { calls.push_back("a" + std::to_string(int(cash))); });
    cashChanged.Add([&](double cash) { calls.push_back("b" + std::to_string(int(cash))); });
    cashChanged.Raise(5.0);
    cashChanged.Raise(7.0);
    // The order shows that one raise reaches both listeners before the next raise starts.
    EXPECT_EQ(calls, (std::vector<std::string>{"a5", "b5", "a7", "b7"}));
}

TEST(EventTest, EventWithoutArgumentAndWithoutListenersIsFine) {
    Event<> closed;
    closed.Raise();
    int calls = 0;
    closed.Add([&] { ++calls; });
    closed.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, RemoveStopsCallsAndReportsWhetherTheIdWasListening) {
    Event<int> event;
    EXPECT_FALSE(event.HasListeners());
    int aCalls = 0;
    int bCalls = 0;
    const ListenerId a = event.Add([&](int) { ++aCalls; });
    const ListenerId b = event.Add([&](int) { ++bCalls; });
    EXPECT_NE(a, b);
    // Zero has to stay free as an id, because it serves as "no listener yet" in the tests below.
    EXPECT_NE(a, 0u);
    EXPECT_TRUE(event.HasListeners());

    EXPECT_TRUE(event.Remove(a));
    // A second removal of the same id must report false, as must zero and an id that was not
    // handed out.
    EXPECT_FALSE(event.Remove(a));
    EXPECT_FALSE(event.Remove(0));
    EXPECT_FALSE(event.Remove(b + 100));
    event.Raise(1);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 1);
    EXPECT_TRUE(event.HasListeners());

    EXPECT_TRUE(event.Remove(b));
    EXPECT_FALSE(event.HasListeners());
}

TEST(EventTest, ListenerRemovedDuringRaiseIsNotCalledAfterwards) {
    Event<> event;
    std::vector<std::string> calls;
    // The ids are declared before the lambdas because the first one captures them by reference.
    // They get their values when Add returns, which is before the raise reads them.
    ListenerId second = 0;
    ListenerId self = 0;
    self = event.Add([&] {
        calls.push_back("first");
        EXPECT_TRUE(event.Remove(second));
        // The running listener removes itself here, so its function must stay usable until the
        // call returns.
        EXPECT_TRUE(event.Remove(self));
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Add([&] { calls.push_back("third"); });

    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(EventTest, ListenerAddedDuringRaiseWaitsForTheNextRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    // Small enough to live inside the stored function, right in the event's storage.
    event.Add([&calls, &event](int value) {
        // The guard limits the adding to the first raise; otherwise the second would add another
        // 64 listeners.
        if (value == 1) {
            // Enough listeners to make the storage grow while this one is running.
            for (int i = 0; i < 64; ++i) {
                // The index is captured by value, so each listener keeps its own number: with v =
                // 2, index 0 writes "2" and index 63 writes "63002".
                event.Add([&calls, i](int v) { calls.push_back(std::to_string(i * 1000 + v)); });
            }
        }
        // Reads its own captures after the adds: they must still be there.
        calls.push_back("first" + std::to_string(value));
    });
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("first1"));
    calls.clear();
    event.Raise(2);
    // One original listener plus the 64 added during the first raise.
    ASSERT_EQ(calls.size(), 65u);
    EXPECT_EQ(calls[0], "first2");
    EXPECT_EQ(calls[1], "2");
    EXPECT_EQ(calls[64], "63002");
}

TEST(EventTest, RemovalInsideANestedRaiseHoldsForTheOuterRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    ListenerId last = 0;
    // Trace: outer0 raises again, giving outer1 and then remover1, which removes the last
    // listener. The inner raise skips it, and so does the outer one after remover0.
    event.Add([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) {
            event.Raise(1);
        }
    });
    event.Add([&](int depth) {
        calls.push_back("remover" + std::to_string(depth));
        if (depth == 1) {
            event.Remove(last);
        }
    });
    last = event.Add([&](int depth) { calls.push_back("last" + std::to_string(depth)); });

    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "remover1", "remover0"}));
}

}  // namespace

#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

TEST(EventTest, HandlersRunInOrderIncludingDuplicates)
{
    Event<int> event;
    std::vector<int> calls;
    auto handler = [&](int v) { calls.push_back(v); };
    event += handler;
    event += [&](int v) { calls.push_back(v * 10); };
    event += handler;
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 2}));
}

TEST(EventTest, ChangesDuringRaiseAffectOnlyLaterRaises)
{
    // A few handlers and more than a few: the raise's list is copied differently for each.
    for (int others : {1, 7})
    {
        Event<> event;
        std::vector<std::string> calls;
        EventConnection last;
        event += [&]
        {
            calls.push_back("first");
            event.Unsubscribe(last);
            event += [&] { calls.push_back("added"); };
        };
        for (int i = 1; i < others; ++i)
            event += [&] { calls.push_back("middle"); };
        last = event += [&] { calls.push_back("last"); };
        event.Invoke();
        std::vector<std::string> expected{"first"};
        expected.insert(expected.end(), static_cast<size_t>(others - 1), "middle");
        expected.push_back("last");
        EXPECT_EQ(calls, expected) << others;
        calls.clear();
        event.Invoke();
        expected.back() = "added";
        EXPECT_EQ(calls, expected) << others;
    }
}

TEST(EventTest, RemovingUnknownConnectionDoesNothingAndExceptionsReachRaiser)
{
    Event<> event;
    event.Unsubscribe(EventConnection{42});
    event.Invoke();
    event += [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(event.Invoke(), std::runtime_error);
}

TEST(EventTest, ARaiseInsideAHandlerKeepsItsOwnListAndAThrowLeavesTheNextRaiseWhole)
{
    // Both events have more handlers than a raise keeps on the stack, so each raise takes a spare list.
    Event<int> outer;
    Event<int> inner;
    std::vector<int> calls;
    for (int i = 0; i < 6; ++i)
        inner += [&calls, i](int v) { calls.push_back(v + i); };
    outer += [&](int v)
    {
        calls.push_back(v);
        inner.Invoke(100);
        if (v < 0)
            throw std::runtime_error("boom");
    };
    for (int i = 1; i < 6; ++i)
        outer += [&calls, i](int v) { calls.push_back(v * 10 + i); };

    outer.Invoke(1);
    const std::vector<int> expected{1, 100, 101, 102, 103, 104, 105, 11, 12, 13, 14, 15};
    EXPECT_EQ(calls, expected);

    calls.clear();
    EXPECT_THROW(outer.Invoke(-1), std::runtime_error);
    calls.clear();
    outer.Invoke(1);
    EXPECT_EQ(calls, expected);
}

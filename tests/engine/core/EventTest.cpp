/*
 * Pins down what a raise of an Event promises its handlers: subscription order, a list that stays
 * fixed while the raise runs, and delivery to the remaining handlers after one throws. Handlers
 * push marks into a vector that is then compared with the expected sequence. Several tests use
 * both short and long handler lists, because a raise stores them differently.
 */
#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <numeric>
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
    // Subscribing the same handler again adds a second entry at the end, which is why 2 appears on
    // both sides of 20.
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
        // Declared ahead of the first handler, which captures it by reference and reads it during
        // the raise, after it has been assigned below.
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
        // With others at 1 no "middle" is expected, and with 7 there are six, giving lists of two
        // and eight handlers.
        expected.insert(expected.end(), static_cast<size_t>(others - 1), "middle");
        expected.push_back("last");
        EXPECT_EQ(calls, expected) << others;
        calls.clear();
        event.Invoke();
        // The first raise removed "last" and appended one "added". The second raise removes an
        // already removed connection, which does nothing, and appends another "added" that would
        // first run in a third raise.
        expected.back() = "added";
        EXPECT_EQ(calls, expected) << others;
    }
}

TEST(EventTest, RemovingUnknownConnectionDoesNothingAndExceptionsReachRaiser)
{
    Event<> event;
    // The event has handed out no connection yet, so this one matches nothing.
    event.Unsubscribe(EventConnection{42});
    event.Invoke();
    event += [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(event.Invoke(), std::runtime_error);
}

TEST(EventTest, AThrowingHandlerCostsOnlyItsOwnCallAndTheFirstThrowReachesTheRaiser)
{
    // A few handlers and more than a few: each raise keeps its list in a different place.
    for (int count : {2, 6})
    {
        SCOPED_TRACE(count);
        Event<int> event;
        std::vector<int> calls;
        event += [&](int)
        {
            calls.push_back(0);
            throw std::runtime_error("first broke");
        };
        event += [&](int)
        {
            calls.push_back(1);
            throw std::runtime_error("second broke");
        };
        for (int i = 2; i < count; ++i)
            event += [&calls, i](int) { calls.push_back(i); };
        LogCapture log;
        try
        {
            event.Invoke(1);
            // Reached just when Invoke returns normally, which would mean the exception was
            // swallowed.
            ADD_FAILURE() << "the first failure reaches the raiser";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "first broke");
        }
        // Counts 0 to count - 1: the handlers after both throwing ones must have run too, in
        // order.
        std::vector<int> everyone(static_cast<size_t>(count));
        std::iota(everyone.begin(), everyone.end(), 0);
        EXPECT_EQ(calls, everyone);
        // Only one exception can travel on; the other is not lost.
        EXPECT_TRUE(log.Contains("[Event] A further handler of the same raise threw: second broke"));
        EXPECT_FALSE(log.Contains("first broke")) << "the raiser reports the first";
    }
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
        // Thrown after the inner raise has finished, so the outer raise has to give its list back
        // on the failing path as well.
        if (v < 0)
            throw std::runtime_error("boom");
    };
    for (int i = 1; i < 6; ++i)
        outer += [&calls, i](int v) { calls.push_back(v * 10 + i); };

    outer.Invoke(1);
    // The first outer handler logs 1, the nested raise adds 100 to 105, and then the outer raise
    // goes on with its own list, 1 * 10 + i.
    const std::vector<int> expected{1, 100, 101, 102, 103, 104, 105, 11, 12, 13, 14, 15};
    EXPECT_EQ(calls, expected);

    calls.clear();
    EXPECT_THROW(outer.Invoke(-1), std::runtime_error);
    calls.clear();
    // The same sequence as before the throw shows that no entries were left over from or lost in
    // the failed raise.
    outer.Invoke(1);
    EXPECT_EQ(calls, expected);
}

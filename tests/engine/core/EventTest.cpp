#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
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
    Event<> event;
    std::vector<std::string> calls;
    EventConnection second;
    event += [&]
    {
        calls.push_back("first");
        event.Unsubscribe(second);
        event += [&] { calls.push_back("added"); };
    };
    second = event += [&] { calls.push_back("second"); };
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, RemovingUnknownConnectionDoesNothingAndExceptionsReachRaiser)
{
    Event<> event;
    event.Unsubscribe(EventConnection{42});
    event.Invoke();
    event += [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(event.Invoke(), std::runtime_error);
}

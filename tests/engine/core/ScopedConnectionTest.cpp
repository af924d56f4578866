/*
 * Checks that a ScopedConnection removes exactly its own handler when it is reset, reassigned or
 * destroyed, and that it copes with an event that has moved or died. The fixture's handlers append
 * their names to a shared list, and Raise returns the names from one invocation. The remaining
 * tests own their events, so that they can move or destroy them while connections are still held.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace
{

// An event with two named handlers, recording which ran.
class ScopedConnectionTest : public ::testing::Test
{
protected:
    std::vector<std::string> Raise()
    {
        // Clearing first makes the result cover this raise alone.
        _calls.clear();
        _event.Invoke();
        return _calls;
    }
    EventConnection Record(const std::string& name)
    {
        // `name` is captured by copy because callers pass temporaries, such as the result of
        // std::to_string.
        return _event.Subscribe([this, name] { _calls.push_back(name); });
    }

    Event<> _event;
    std::vector<std::string> _calls;
};

TEST_F(ScopedConnectionTest, DestructionAndResetUnsubscribeOnlyTheirOwnHandler)
{
    ScopedConnection kept = Record("kept");
    {
        ScopedConnection scoped = Record("scoped");
        EXPECT_TRUE(scoped);
        EXPECT_EQ(Raise(), (std::vector<std::string>{"kept", "scoped"}));
    }
    EXPECT_EQ(Raise(), (std::vector<std::string>{"kept"}));

    kept.Reset();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(_event.HasHandlers());
    // Resetting an empty connection must do nothing.
    kept.Reset();
}

TEST_F(ScopedConnectionTest, DuplicatesAreRemovedOneAtATime)
{
    auto handler = [this] { _calls.push_back("dup"); };
    ScopedConnection first = _event.Subscribe(handler);
    // The same handler is subscribed twice, so removal has to go by subscription: dropping the
    // first must leave one "dup".
    ScopedConnection second = _event.Subscribe(handler);
    first.Reset();
    EXPECT_EQ(Raise(), (std::vector<std::string>{"dup"}));
}

TEST_F(ScopedConnectionTest, MoveTransfersOwnershipAndAssignmentDropsTheHeldOne)
{
    ScopedConnection source = Record("a");
    ScopedConnection target = std::move(source);
    EXPECT_FALSE(source);
    source.Reset();
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a"}));

    // The new handler is subscribed before the assignment drops "a", so only "b" remains.
    target = Record("b");
    EXPECT_EQ(Raise(), (std::vector<std::string>{"b"}));

    // Growing the vector moves its connections to new storage, which must not unsubscribe them:
    // eight plus `target` makes nine.
    std::vector<ScopedConnection> many;
    for (int i = 0; i < 8; ++i)
        many.push_back(Record(std::to_string(i)));
    EXPECT_EQ(_event.HandlerCount(), 9u);
    many.clear();
    EXPECT_EQ(Raise(), (std::vector<std::string>{"b"}));
}

TEST(ScopedConnectionEventGone, ResetAndDestructionAfterTheEventIsDestroyedDoNothing)
{
    ScopedConnection destroyedLater;
    ScopedConnection resetLater;
    {
        auto event = std::make_unique<Event<int>>();
        destroyedLater = event->Subscribe([](int) {});
        resetLater = event->Subscribe([](int) {});
    }
    // A stale access here is what the sanitizer build (BIRDTOWN_SANITIZE) would report.
    resetLater.Reset();
    EXPECT_FALSE(resetLater);
    // The bool tells whether a connection is held, not whether its event still exists. This one is
    // released by its destructor, after the event has gone.
    EXPECT_TRUE(destroyedLater);
}

TEST(ScopedConnectionEventGone, FollowsAMovedEvent)
{
    int calls = 0;
    Event<> original;
    ScopedConnection connection = original.Subscribe([&] { ++calls; });
    Event<> moved = std::move(original);
    // This handler tells the outcomes apart. If the reset did nothing the total would be 101, and
    // if it removed this handler instead it would be 1.
    original.Subscribe([&] { calls += 100; });
    connection.Reset();
    moved.Invoke();
    original.Invoke();
    EXPECT_EQ(calls, 100);
}

TEST_F(ScopedConnectionTest, ResetDuringARaiseTakesEffectFromTheNextRaise)
{
    ScopedConnection self;
    ScopedConnection later;
    // Each handler drops itself and the one after it while the raise is running.
    self = _event.Subscribe(
        [&]
        {
            _calls.push_back("self");
            self.Reset();
            later.Reset();
        });
    later = Record("later");
    // "later" still runs although it was reset mid-raise, because the handlers of a running raise
    // are settled when it starts.
    EXPECT_EQ(Raise(), (std::vector<std::string>{"self", "later"}));
    EXPECT_EQ(Raise(), (std::vector<std::string>{}));
    EXPECT_FALSE(_event.HasHandlers());
}

TEST(ScopedConnectionEventGone, AHandlerMayDestroyTheEventAndItsOwnConnection)
{
    struct Owner
    {
        Event<> Raised;
    };
    auto owner = std::make_unique<Owner>();
    ScopedConnection first;
    ScopedConnection second;
    int calls = 0;
    first = owner->Raised.Subscribe(
        [&]
        {
            ++calls;
            // Destroys the event inside its own Invoke. The second handler must still be called,
            // and both connections are then reset with no event left.
            owner.reset();
            first.Reset();
        });
    second = owner->Raised.Subscribe([&] { ++calls; });
    owner->Raised.Invoke();
    EXPECT_EQ(calls, 2);
    second.Reset();
}

} // namespace

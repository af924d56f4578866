/*
 * Runs coroutines on a test Behaviour and steps the runtime frame by frame to check when each wait
 * resumes, what ends a routine and what is freed when it ends. StartRoutine runs a routine up to
 * its first wait, and the Frame calls drive the rest. The fixture's coroutines report progress
 * through Steps or a counter held by the test, while Copies and Tracked count captured objects.
 * Parameters and captures taken by reference are not kept alive by a coroutine, so the variables
 * behind them must outlive it.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <stdexcept>
#include <utility>

using namespace Engine;

namespace
{
// An empty Behaviour is enough to start routines on. Its class name gives the "[Host]" prefix that
// the exception test searches for in the log.
class Host : public Behaviour
{
};

// Counts the copies of one captured object that are alive, to show that waits neither drop nor keep one.
struct Copies
{
    int Made = 0;
    int Gone = 0;
    int Alive() const { return Made - Gone; }
};
class Tracked
{
public:
    explicit Tracked(Copies& copies) : _copies(&copies) { ++_copies->Made; }
    // The user-declared copy constructor suppresses an implicit move constructor, so moving a
    // Tracked also counts as a copy. Each construction is thus matched by one destructor call,
    // which keeps Alive() exact.
    Tracked(const Tracked& other) : _copies(other._copies) { ++_copies->Made; }
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { ++_copies->Gone; }

private:
    // Shared by an object and its copies. The destructor writes through it, so the Copies must
    // outlive them, including those inside suspended routines.
    Copies* _copies;
};

// The unsafe `co_await WaitUntil{...}` must not compile: a named wait is the only awaitable one.
template <typename W>
concept AwaitableOnlyByName = requires(const W& named)
{
    // This calls the operator on a const lvalue, while the negated clause below calls it on an
    // rvalue, and both must hold. An operator without a ref-qualifier would fail the concept,
    // because it accepts temporaries as well.
    named.operator co_await();
}
&&!requires
{
    std::declval<W>().operator co_await();
};

class RoutineTest : public TestSupport::RuntimeFixture
{
protected:
    // Member order matters: HostBehaviour is initialised from Object, so Object must be declared
    // first.
    GameObject& Object = PersistentScene().CreateGameObject("Host");
    Host& HostBehaviour = *Object.AddComponent<Host>();
    std::vector<std::string> Steps;

    Routine Waits()
    {
        Steps.push_back("start");
        co_await WaitForNextFrame{};
        Steps.push_back("next frame");
        co_await WaitForSeconds{0.125f};
        Steps.push_back("0.125 s");
        co_await WaitForFixedUpdate{};
        Steps.push_back("fixed");
        co_await WaitForEndOfFrame{};
        Steps.push_back("end of frame");
    }

    Routine Child(int& counter)
    {
        ++counter;
        co_await WaitForNextFrame{};
        ++counter;
    }

    Routine Parent(int& counter)
    {
        co_await Child(counter);
        Steps.push_back("child done");
        co_await Child(counter);
        Steps.push_back("both done");
    }

    // Taken by value, the parameter lives in the coroutine frame, so its copy survives the
    // suspension and goes when the frame is destroyed.
    Routine HoldsACopy(Tracked tracked)
    {
        co_await WaitForNextFrame{};
        (void)tracked;
    }

    // Every kind of wait, each holding a copy of `tracked`; `gate` opens the predicate waits.
    Routine WaitsHoldingCopies(Tracked tracked, const bool& gate)
    {
        // The explicit capture copies `tracked` although the body never uses it, which makes the
        // predicate's own lifetime countable. `gate` is captured by reference so that the test can
        // flip it from outside.
        const WaitUntil opened([tracked, &gate] { return gate; });
        co_await opened;
        Steps.push_back("opened");
        const WaitWhile whileOpen([tracked, &gate] { return gate; });
        co_await whileOpen;
        Steps.push_back("closed");
        Routine child = HoldsACopy(tracked);
        co_await child;
        const WaitForSeconds second(1.0f);
        co_await second;
        co_await opened; // awaited again once the gate opens again
        Steps.push_back("done");
    }

    Routine Forever(int& counter)
    {
        for (;;)
        {
            ++counter;
            co_await WaitForNextFrame{};
        }
    }
};
} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartThenWaitsResumeAtTheirPoints)
{
    HostBehaviour.StartRoutine(Waits());
    EXPECT_EQ(Steps, (std::vector<std::string>{"start"}));
    // Frames of 1/32 s keep the sums exact.
    Frame(0.03125f);
    EXPECT_EQ(Steps.back(), "next frame");
    // The 0.125 s wait began during the previous frame. Three frames add up to 0.09375 s, and the
    // fourth reaches 4 x 0.03125 = 0.125 s exactly.
    Frames(3, 0.03125f);
    EXPECT_EQ(Steps.back(), "next frame") << "0.09375 s of game time is not yet 0.125 s";
    Frame(0.03125f);
    EXPECT_EQ(Steps.back(), "0.125 s");
    Frame(0.03125f);
    EXPECT_EQ(Steps.back(), "end of frame") << "fixed step and end of frame both come within the next frame";
    EXPECT_EQ(Runtime.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTimeScaleRealSecondsDoNot)
{
    Runtime.GetTime().SetTimeScale(0.5f);
    bool game = false;
    bool real = false;
    // A lambda coroutine reads its captures through the lambda object, not from its own frame. The
    // lambda therefore needs a name that outlives the routine; calling a temporary one would leave
    // the captures dangling.
    auto gameWait = [&]() -> Routine
    {
        co_await WaitForSeconds{0.1f};
        game = true;
    };
    auto realWait = [&]() -> Routine
    {
        co_await WaitForSecondsRealtime{0.1f};
        real = true;
    };
    HostBehaviour.StartRoutine(gameWait());
    HostBehaviour.StartRoutine(realWait());
    // Six frames give 0.12 s of real time but only 0.06 s of game time at half speed. Five more
    // bring game time to 0.11 s, past the 0.1 s wait.
    Frames(6, 0.02f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Frames(5, 0.02f);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEnd)
{
    int counter = 0;
    HostBehaviour.StartRoutine(Parent(counter));
    EXPECT_EQ(counter, 1);
    Frame();
    // One frame finishes the first child (2), resumes the parent at once and runs the second child
    // to its first wait (3).
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(Steps, (std::vector<std::string>{"child done"}));
    Frame();
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(Steps.back(), "both done");
}

TEST_F(RoutineTest, StopsByHandleOnDeactivationAndDestroyButNotOnDisable)
{
    int a = 0;
    int b = 0;
    RoutineHandle handleA = HostBehaviour.StartRoutine(Forever(a));
    HostBehaviour.StartRoutine(Forever(b));
    Frame();
    EXPECT_EQ(a, 2);
    HostBehaviour.StopRoutine(handleA);
    HostBehaviour.SetEnabled(false);
    Frame();
    // `a` was 1 after the start and 2 after one frame, and stopping by handle freezes it there.
    // `b` runs on to 3 until the object is deactivated.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3) << "disabling the host alone keeps its routines";
    Object.SetActive(false);
    Frame();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(Runtime.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, PredicateWaitsAndRefusalOnInactiveHost)
{
    bool flag = false;
    bool done = false;
    auto waiter = [&]() -> Routine
    {
        const WaitUntil raised{[&] { return flag; }};
        co_await raised;
        done = true;
    };
    HostBehaviour.StartRoutine(waiter());
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frame();
    EXPECT_TRUE(done);

    Object.SetActive(false);
    LogCapture log;
    int counter = 0;
    // A refused start returns a handle that tests false and never enters the body, so the counter
    // stays 0.
    EXPECT_FALSE(HostBehaviour.StartRoutine(Forever(counter)));
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, PredicateWaitsAreAwaitableOnlyByName)
{
    EXPECT_TRUE(AwaitableOnlyByName<WaitUntil>);
    EXPECT_TRUE(AwaitableOnlyByName<WaitWhile>);
}

TEST_F(RoutineTest, CapturedCopiesAreBalancedThroughEveryWait)
{
    Copies copies;
    bool gate = false;
    {
        Tracked tracked(copies);
        HostBehaviour.StartRoutine(WaitsHoldingCopies(tracked, gate));
    }
    // The outer `tracked` is gone by now, so what still counts as alive is held on behalf of the
    // waiting routine. This number is the baseline for the later checks.
    const int waiting = copies.Alive();
    EXPECT_GT(waiting, 0);
    Frames(3);
    EXPECT_EQ(copies.Alive(), waiting) << "checking a predicate each frame makes no lasting copy";
    gate = true;
    Frame();
    ASSERT_EQ(Steps, (std::vector<std::string>{"opened"}));
    gate = false;
    Frame();
    ASSERT_EQ(Steps.back(), "closed");
    // The first frame ends the child and lets the parent begin its one-second wait; the second
    // passes inside that wait. The two named predicates are still in scope, so their captured
    // copies are part of the total.
    Frames(2);
    EXPECT_EQ(copies.Alive(), waiting) << "the child's copy is gone once it has ended";
    // These frames must cover the one-second wait. The gate is still closed, so the routine then
    // stops at its second wait on `opened` and cannot finish early.
    Frames(60);
    gate = true;
    Frame();
    ASSERT_EQ(Steps.back(), "done");
    EXPECT_EQ(Runtime.Routines().ActiveCount(), 0u);
    EXPECT_EQ(copies.Alive(), 0);
    EXPECT_GT(copies.Made, 0);
}

TEST_F(RoutineTest, EndingARoutineMidWaitReleasesItsCapturedCopies)
{
    enum class End
    {
        StopByHandle,
        DeactivateHost,
        DestroyHost,
    };
    for (End end : {End::StopByHandle, End::DeactivateHost, End::DestroyHost})
    {
        GameObject& object = PersistentScene().CreateGameObject("Waiter");
        Host& host = *object.AddComponent<Host>();
        Copies copies;
        bool gate = false;
        RoutineHandle handle;
        {
            Tracked tracked(copies);
            handle = host.StartRoutine(WaitsHoldingCopies(tracked, gate));
        }
        Frames(2);
        ASSERT_GT(copies.Alive(), 0);
        if (end == End::StopByHandle)
            host.StopRoutine(handle);
        else if (end == End::DeactivateHost)
            object.SetActive(false);
        else
            Object::Destroy(&object);
        // One frame runs before the count in each of the three cases, so an ending that takes
        // effect during the frame is covered too.
        Frame();
        EXPECT_EQ(copies.Alive(), 0) << static_cast<int>(end);
        EXPECT_EQ(Runtime.Routines().ActiveCount(), 0u) << static_cast<int>(end);
    }
}

// A throw ends the routine it escapes: a nested routine's throw ends its parent too (the parent's
// code after the co_await never runs), and a throwing wait predicate ends its routine. Each is logged
// once, under the host's class, naming the host's object.
TEST_F(RoutineTest, ExceptionsEndTheWholeRoutineAndAreLoggedOnce)
{
    LogCapture log;
    auto failingChild = []() -> Routine
    {
        co_await WaitForNextFrame{};
        throw std::runtime_error("child failed");
    };
    auto parent = [&]() -> Routine
    {
        Routine child = failingChild();
        co_await child;
        Steps.push_back("parent went on");
    };
    auto predicateThrows = [&]() -> Routine
    {
        // Lives in the coroutine frame, so the predicate's reference stays valid while the routine
        // waits. The first check returns false and the second throws, which puts the failure in a
        // repeated check of a waiting routine.
        int checks = 0;
        const WaitUntil never(
            [&checks]() -> bool
            {
                if (++checks > 1)
                    throw std::runtime_error("predicate failed");
                return false;
            });
        co_await never;
        Steps.push_back("predicate passed");
    };
    HostBehaviour.StartRoutine(parent());
    HostBehaviour.StartRoutine(predicateThrows());
    // Further frames follow the one that throws, so a routine that was resumed or logged again
    // would show up in the counts below.
    Frames(3);
    EXPECT_EQ(Steps, std::vector<std::string>{});
    EXPECT_EQ(Runtime.Routines().ActiveCount(), 0u);
    EXPECT_EQ(log.Count("[Host] A routine of 'Host' threw: child failed"), 1);
    EXPECT_EQ(log.Count("[Host] A routine's wait predicate of 'Host' threw: predicate failed"), 1);
}

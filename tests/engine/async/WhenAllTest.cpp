/*
 * Drives WhenAll and WhenAny with TaskCompletionSource objects, so the test itself decides when
 * and how an input ends. The combined task is made first, the sources are then finished step by
 * step, and its state is read in between. Apart from the Delay timer no frames are run, so the
 * checks rely on a combined task ending inside the call that ends its last needed input.
 */
#include "engine/async/WhenAll.h"
#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WhenAny.h"
#include "engine/core/Log.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Engine;

namespace
{

class WhenAllTest : public TestSupport::RuntimeFixture
{
};

enum class Outcome
{
    Value,
    Fault,
    Cancel,
};

// The number is the result of a value and also part of the fault text, so "fault 1" names the
// source at index 1.
void Finish(const TaskCompletionSource<int>& source, Outcome outcome, int value)
{
    if (outcome == Outcome::Value)
        source.SetResult(value);
    else if (outcome == Outcome::Fault)
        source.SetException(std::runtime_error("fault " + std::to_string(value)));
    else
        source.SetCanceled();
}

} // namespace

TEST_F(WhenAllTest, WhenAllEndsAfterTheLastTaskWithResultsInOrder)
{
    TaskCompletionSource<int> a, b, c;
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask(), c.GetTask()});
    // The sources end in the order c, a, b, so {1, 2, 3} can come from the input order but not
    // from the order of ending.
    c.SetResult(3);
    a.SetResult(1);
    EXPECT_FALSE(all.IsCompleted());
    b.SetResult(2);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
    TaskCompletionSource<std::string> text;
    // Two of the three inputs have ended by now, so text alone holds this task back.
    Task<> mixed = WhenAll(a.GetTask(), text.GetTask(), Task<>::CompletedTask());
    EXPECT_FALSE(mixed.IsCompleted());
    text.SetResult("x");
    EXPECT_TRUE(mixed.IsCompletedSuccessfully());
}

TEST_F(WhenAllTest, WhenAllPrefersTheFirstFaultOverCancellation)
{
    struct Case
    {
        const char* Name;
        std::vector<Outcome> Outcomes; // finished in reverse order
        TaskStatus Expected;
        const char* Fault;
    };
    const Case cases[] = {
        {"all values", {Outcome::Value, Outcome::Value}, TaskStatus::Completed, nullptr},
        {"one cancelled", {Outcome::Value, Outcome::Cancel}, TaskStatus::Canceled, nullptr},
        {"fault beats cancel", {Outcome::Cancel, Outcome::Fault, Outcome::Fault}, TaskStatus::Faulted, "fault 1"},
    };
    // Made before the tasks and outliving them, so it also catches lines logged when a pass of the
    // loop destroys its tasks.
    LogCapture capture;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::vector<TaskCompletionSource<int>> sources(c.Outcomes.size());
        std::vector<Task<int>> tasks;
        for (auto& s : sources)
            tasks.push_back(s.GetTask());
        Task<std::vector<int>> all = WhenAll(tasks);
        // Runs from the last index down to 0. In the third case source 2 faults before source 1,
        // yet "fault 1" is expected: the first fault is the one earliest in the list, not in time.
        for (size_t i = c.Outcomes.size(); i-- > 0;)
            Finish(sources[i], c.Outcomes[i], static_cast<int>(i));
        EXPECT_EQ(all.Status(), c.Expected);
        if (c.Fault != nullptr)
        {
            try
            {
                (void)all.Result();
                ADD_FAILURE() << "expected a fault";
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_STREQ(e.what(), c.Fault);
            }
        }
        if (c.Expected == TaskStatus::Canceled)
        {
            EXPECT_THROW((void)all.Result(), OperationCanceledException);
        }
    }
    EXPECT_FALSE(capture.Contains("Unobserved")); // WhenAll observed every fault
}

TEST_F(WhenAllTest, WhenAnyGivesTheFirstTaskToEndWhicheverWayItEnded)
{
    TaskCompletionSource<> prepared;
    Task<> timer = Delay(Runtime.Tasks(), 0.5);
    Task<Task<>> first = WhenAny(prepared.GetTask(), timer);
    // Four frames bring the timer to 0.4 s of its 0.5 s; the fifth ends it.
    Frames(4, 0.1f);
    EXPECT_FALSE(first.IsCompleted());
    Frame(0.1f);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(first.Result() == timer);
    EXPECT_FALSE(first.Result() == prepared.GetTask());
    prepared.SetResult(); // the loser may still end later

    TaskCompletionSource<int> slow, failing;
    Task<Task<int>> any = WhenAny(std::vector<Task<int>>{slow.GetTask(), failing.GetTask()});
    failing.SetException(std::runtime_error("no fill"));
    ASSERT_TRUE(any.IsCompletedSuccessfully()); // the winner faulted, WhenAny did not
    EXPECT_TRUE(any.Result() == failing.GetTask());
    // The first Result gives the winning task, the second rethrows that task's fault.
    EXPECT_THROW((void)any.Result().Result(), std::runtime_error);
    slow.SetResult(1);

    // With no inputs there is no winner to give, so the task comes back faulted instead of waiting
    // forever.
    Task<Task<int>> none = WhenAny(std::vector<Task<int>>{});
    EXPECT_TRUE(none.IsFaulted());
    (void)none.Exception();
}

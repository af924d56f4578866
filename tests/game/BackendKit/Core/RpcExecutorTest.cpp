/*
 * Checks the executor's rule of one retry: run the call, on failure run the retry task, and run
 * the call again only if that task succeeded. Scripted calls and a configurable retry task stand
 * in for the network, and both count how often they are used. Their tasks are complete when handed
 * out, so most executions finish inside `Execute` without a frame. Whatever breaks on the way has
 * to come back as a failed response, not as an exception.
 */
#include "BackendKit/Core/RpcExecutor.h"
#include "BackendKit/Logger/EngineLogger.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace Zandori::Omnira;
using Core::RpcExecutor;
using Engine::Task;
using Utility::Responses::Response;

namespace
{

// Hands out scripted outcomes, one per call: a value or an exception.
struct Script
{
    std::deque<std::exception_ptr> Failures; // null entry = success
    int Calls = 0;

    // Takes the next scripted outcome; once the list is used up, calls succeed. The value is the
    // call number times ten, so a payload of 20 shows that the result came from the second
    // attempt.
    Task<int> Next()
    {
        ++Calls;
        std::exception_ptr failure = Failures.empty() ? nullptr : Failures.front();
        if (!Failures.empty())
            Failures.pop_front();
        if (failure)
            return Task<int>::FromException(failure);
        return Task<int>::FromResult(Calls * 10);
    }
};

std::exception_ptr Error(const char* text)
{
    return std::make_exception_ptr(std::runtime_error(text));
}

class RpcExecutorTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::LogCapture Log;
    std::shared_ptr<Logger::ILogger> Logger = std::make_shared<Logger::EngineLogger>();
    int RetryCalls = 0;
    std::exception_ptr RetryFailure;

    // The retry task reads `RetryFailure` when it runs, not when the executor is made. A null
    // exception gives a successful response.
    RpcExecutor MakeExecutor()
    {
        return RpcExecutor(
            [this]()
            {
                ++RetryCalls;
                return Task<Response<>>::FromResult(Response<>(RetryFailure));
            },
            Logger);
    }
};

} // namespace

TEST_F(RpcExecutorTest, RetriesOnceAfterAFailureOnlyWhenTheRetryTaskSucceeds)
{
    struct Case
    {
        const char* Name;
        std::deque<std::exception_ptr> Attempts;
        bool RetryFails;
        int ExpectedCalls;
        int ExpectedRetries;
        bool ExpectedFailed;
        int ExpectedPayload;
    };
    // Second row traced: call 1 takes "first" and fails, the retry task succeeds, and call 2 finds
    // the list empty and returns 2 * 10 = 20. In the last row the retry task fails, so the call is
    // not repeated and the payload stays at 0.
    const Case cases[] = {
        {"first attempt succeeds", {nullptr}, false, 1, 0, false, 10},
        {"second attempt succeeds", {Error("first")}, false, 2, 1, false, 20},
        {"second attempt fails too", {Error("first"), Error("second")}, false, 2, 1, true, 0},
        {"retry task fails", {Error("first")}, true, 1, 1, true, 0},
    };
    for (const Case& c : cases)
    {
        Script script{c.Attempts};
        // The fixture's counter lasts across the loop and must be cleared for each case, while
        // `script` starts fresh.
        RetryCalls = 0;
        RetryFailure = c.RetryFails ? Error("restore failed") : nullptr;
        RpcExecutor executor = MakeExecutor();
        std::function<Task<int>()> call = [&] { return script.Next(); };
        Task<Response<int>> running = executor.Execute<int>(call);
        ASSERT_TRUE(running.IsCompletedSuccessfully()) << c.Name;
        const Response<int>& result = running.Result();
        EXPECT_EQ(script.Calls, c.ExpectedCalls) << c.Name;
        EXPECT_EQ(RetryCalls, c.ExpectedRetries) << c.Name;
        EXPECT_EQ(result.Failed(), c.ExpectedFailed) << c.Name;
        EXPECT_EQ(result.Payload(), c.ExpectedPayload) << c.Name;
    }
}

TEST_F(RpcExecutorTest, AFailedRetryGivesTheCombinedErrorLoggedOnce)
{
    Script script{{Error("call broke")}};
    RetryFailure = Error("restore broke");
    RpcExecutor executor = MakeExecutor();
    std::function<Task<int>()> call = [&] { return script.Next(); };
    Task<Response<int>> running = executor.Execute<int>(call);
    const Response<int>& result = running.Result();

    // The retry task's error comes first, followed by the error of the call that led to it.
    const std::string expected = "[Retry task exception] \n std::runtime_error: restore broke \n"
                                 "[Task exception] \n std::runtime_error: call broke";
    EXPECT_EQ(Engine::Exception::MessageOf(result.Exception()), expected);
    // The combined text is the sole entry, so neither error is also logged on its own.
    ASSERT_EQ(Log.Entries().size(), 1u);
    EXPECT_EQ(Log.Entries()[0].Message, "[Error] " + expected);
    EXPECT_EQ(Log.Entries()[0].Level, Engine::LogLevel::Error);
}

TEST_F(RpcExecutorTest, BrokenCallsAndAThrowingRetryTaskEndAsFailedResults)
{
    // A call function that throws, and one that gives no task, are failed attempts.
    RetryFailure = nullptr;
    RpcExecutor executor = MakeExecutor();
    int throwing = 0;
    std::function<Task<int>()> throws = [&]() -> Task<int>
    {
        ++throwing;
        throw std::logic_error("no call");
    };
    Task<Response<int>> first = executor.Execute<int>(throws);
    EXPECT_TRUE(first.Result().Failed());
    // Two throws show that an exception from the function itself counts as a failed attempt: the
    // retry task runs and the call is tried once more.
    EXPECT_EQ(throwing, 2);
    // A default-constructed task has no work behind it that could ever finish, so it has to be
    // turned into a failure instead of being awaited.
    std::function<Task<>()> empty = [] { return Task<>(); };
    Task<Response<>> second = executor.Execute(empty);
    EXPECT_TRUE(second.Result().Failed());

    // The retry task itself throws: still a result, with the call's error inside.
    RpcExecutor throwingRetry([]() -> Task<Response<>> { throw std::runtime_error("retry exploded"); }, Logger);
    Script script{{Error("call broke")}};
    std::function<Task<int>()> call = [&] { return script.Next(); };
    Task<Response<int>> third = throwingRetry.Execute<int>(call);
    ASSERT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_TRUE(third.Result().Failed());
    EXPECT_NE(Engine::Exception::MessageOf(third.Result().Exception()).find("retry exploded"), std::string::npos);
    // A throwing retry task counts as a failed one, so the call is not made a second time.
    EXPECT_EQ(script.Calls, 1);
}

TEST_F(RpcExecutorTest, AWaitingCallResumesWhenItsAnswerArrives)
{
    // Gives the test control over when the call ends: the task stays open until `SetResult`.
    Engine::TaskCompletionSource<int> answer;
    RpcExecutor executor = MakeExecutor();
    std::function<Task<int>()> call = [&] { return answer.GetTask(); };
    Task<Response<int>> running = executor.Execute<int>(call);
    EXPECT_FALSE(running.IsCompleted());
    answer.SetResult(7);
    // One frame lets the waiting execution resume and finish before its result is read.
    Frame();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(running.Result().Payload(), 7);
    // Waiting is not a failure, so the retry task is not used.
    EXPECT_EQ(RetryCalls, 0);
}

/*
 * Tests RpcService against the loopback server: how replies are converted, how a failed attempt is
 * retried, and how cancellation ends a call. Build first brings up the online layer, so that the
 * session manager can hold a session, and then creates the service with its own client and an
 * executor that calls the Retry member. A test arranges the answers, the retry or queued failures,
 * sends, and compares the result with the server's request counts and the logged failure lines.
 */
#include "Server/Services/Server/RpcService.h"

#include "BackendKit/Logger/EngineLogger.h"
#include "Server/Core/AuthManager.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/OperationCanceledException.h"
#include "game/Server/OnlineFixture.h"
#include "platform/gameserver/GameServerClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using Skyvarn::Server::Core::LoginState;
using Skyvarn::Server::Core::RpcService;

struct Score
{
    int Points = 0;
    // at() throws when "points" is missing, and get throws when it is a string, for example, so a
    // reply that does not fit cannot pass for a score of 0.
    static Score FromJson(const nlohmann::json& json) { return Score{json.at("points").get<int>()}; }
};
struct Ask
{
    std::string Name;
};
nlohmann::json ToJson(const Ask& ask)
{
    return {{"name", ask.Name}};
}

// A game RPC service over the composed online layer's session manager, with its own client on the
// same loopback server and an executor whose retry the test scripts.
class RpcServiceTest : public TestSupport::OnlineFixture
{
protected:
    std::shared_ptr<Zandori::Omnira::Logger::ILogger> Logger =
        std::make_shared<Zandori::Omnira::Logger::EngineLogger>();
    // The executor reaches this member through a lambda holding the fixture, so a test may replace
    // it even after Build. By default it succeeds at once and changes nothing.
    std::function<Engine::Task<RpcService::Response<>>()> Retry = []
    { return Engine::Task<RpcService::Response<>>::FromResult(RpcService::Response<>()); };
    int Retries = 0;
    Engine::CancellationTokenSource Cancel;
    std::unique_ptr<RpcService> Service;
    // Served in order, with the last one repeated: given two entries, the first request gets the
    // first and every later one the second. It must never be empty, since the handler takes the
    // front unchecked.
    std::vector<std::string> Answers{"{\"points\":7}"};

    void Build(bool loggedIn = true)
    {
        Server.AddRpc("score",
                      [this](const std::string&, const std::string&)
                      {
                          // The fixture's metadata mutex guards Answers too; a test that changes
                          // them after Build takes it first.
                          std::lock_guard lock(_mutex);
                          std::string answer = Answers.front();
                          if (Answers.size() > 1)
                              Answers.erase(Answers.begin());
                          return answer;
                      });
        // Without a login, the online layer is aimed at port 1 and gets no session, yet the client
        // below still names the live server. A call then fails for want of a session, not of a
        // server.
        Start(loggedIn ? -1 : 1);
        if (loggedIn)
        {
            ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }));
        }
        Platform::GameServerClientOptions options;
        options.Scheme = "http";
        options.Host = "127.0.0.1";
        options.Port = Server.Port();
        options.ServerKey = Server.ServerKey();
        auto client = std::make_shared<Platform::GameServerClient>(Runtime, options);
        auto executor = std::make_shared<Zandori::Omnira::Core::RpcExecutor>(
            [this]
            {
                ++Retries;
                return Retry();
            },
            Logger);
        // The service is given the session manager and not a session, so an attempt made after
        // another login finds the newer session there.
        Service = std::make_unique<RpcService>(Logger, client, executor, Sessions(), Cancel.Token());
    }
    int FailureLines() const { return Log.Count("RPC Failed (score)"); }
};

TEST_F(RpcServiceTest, RepliesAreConvertedAndAReplyThatDoesNotFitFailsWithoutARetry)
{
    struct Case
    {
        std::string Reply;
        bool TypedFails;
    };
    for (const Case& c : std::vector<Case>{{"{\"points\":7}", false}, {"{not json", true}, {"", true}})
    {
        SCOPED_TRACE(c.Reply);
        // Built for the first case only; the later ones keep the same service and session and just
        // swap the answer.
        if (!Service)
            Build();
        {
            std::lock_guard lock(_mutex);
            Answers = {c.Reply};
        }
        // The log and the server's counts add up over the cases, so each case measures from its
        // own start.
        int linesBefore = FailureLines();
        size_t sentBefore = Server.RequestCount("/v2/rpc/score");
        Engine::Task<RpcService::Response<Score>> typed =
            Service->SendRequest<Score>("score", RpcService::RpcPayload::Of(Ask{"x"}));
        ASSERT_TRUE(RunUntilDone(typed));
        EXPECT_EQ(typed.Result().Failed(), c.TypedFails);
        if (!c.TypedFails)
        {
            EXPECT_EQ(typed.Result().Payload().Points, 7);
        }
        // One request even when the conversion fails: the server did answer, and sending again
        // would run the RPC twice.
        EXPECT_EQ(Server.RequestCount("/v2/rpc/score"), sentBefore + 1);
        EXPECT_EQ(FailureLines(), linesBefore + (c.TypedFails ? 1 : 0));
        // The untyped form never reads the reply.
        Engine::Task<RpcService::Response<>> untyped = Service->SendRequest("score", std::nullopt);
        ASSERT_TRUE(RunUntilDone(untyped));
        EXPECT_FALSE(untyped.Result().Failed());
    }
    EXPECT_EQ(Retries, 0);
}

TEST_F(RpcServiceTest, WithoutASessionTheRetryRunsAndTheFailureLineNamesNoPayload)
{
    Build(false);
    Engine::Task<RpcService::Response<>> sending = Service->SendRequest("score", std::nullopt);
    ASSERT_TRUE(RunUntilDone(sending, 30.0));
    EXPECT_TRUE(sending.Result().Failed());
    // The default retry succeeds but brings no session, so the second attempt fails like the
    // first. Both together leave a single failure line.
    EXPECT_EQ(Retries, 1);
    ASSERT_EQ(FailureLines(), 1);
    for (const auto& entry : Log.Entries())
        if (entry.Message.find("RPC Failed (score)") != std::string::npos)
        {
            EXPECT_EQ(entry.Message.find(", payload:"), std::string::npos) << entry.Message;
            EXPECT_NE(entry.Message.find("\nException:\n"), std::string::npos) << entry.Message;
        }
}

TEST_F(RpcServiceTest, TheSecondAttemptTakesTheSessionOfTheLoginBetween)
{
    Build();
    std::string first = Sessions().Session()->AuthToken();
    // Only the first attempt meets this 500; the next one reaches the handler.
    Server.FailNext("/v2/rpc/score", {TestSupport::LoopbackResponse::Json("{}", 500)});
    // The retry logs in again, so the session manager holds a new session for the next attempt.
    Retry = [this]() -> Engine::Task<RpcService::Response<>>
    {
        Engine::Task<Skyvarn::Server::Auth::AuthManager::Response<Skyvarn::Server::Auth::AuthManager::SessionPtr>>
            login = Container->Resolve<Skyvarn::Server::Auth::AuthManager>().AuthenticateDevice();
        auto result = co_await login;
        // The login's exception, if there is one, becomes the outcome of the retry.
        co_return RpcService::Response<>(result.Exception());
    };
    Engine::Task<RpcService::Response<Score>> sending = Service->SendRequest<Score>("score");
    ASSERT_TRUE(RunUntilDone(sending, 30.0));
    ASSERT_FALSE(sending.Result().Failed());
    ASSERT_NE(Sessions().Session()->AuthToken(), first);
    // Collected from the requests the server received, in order, because the service's result does
    // not tell which session an attempt used.
    std::vector<std::string> bearers;
    for (const auto& request : Server.Requests())
        if (request.Path == "/v2/rpc/score")
            bearers.push_back(request.Header("Authorization").value_or(""));
    ASSERT_EQ(bearers.size(), 2u);
    EXPECT_EQ(bearers[0], "Bearer " + first);
    EXPECT_EQ(bearers[1], "Bearer " + Sessions().Session()->AuthToken());
}

TEST_F(RpcServiceTest, AfterItsTokenIsCancelledEveryCallEndsCancelledAndWritesNothing)
{
    Build();
    // Cancelled before either call is made. Both tasks must end as cancelled and not as failed
    // responses, and so no failure line is written.
    Cancel.Cancel();
    Engine::Task<RpcService::Response<Score>> typed = Service->SendRequest<Score>("score");
    Engine::Task<RpcService::Response<>> untyped = Service->SendRequest("score", std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return typed.IsCompleted() && untyped.IsCompleted(); }));
    EXPECT_TRUE(typed.IsCanceled());
    EXPECT_TRUE(untyped.IsCanceled());
    EXPECT_EQ(FailureLines(), 0);
}

} // namespace

/*
 * Sends RPCs through RpcHandler to the fixture's server and checks both the result handed back and
 * the log lines left behind. The tests share a handler built on the kit's authenticator and an
 * echo RPC that records what reaches it. Answers queued with FailNext are served ahead of that
 * RPC, so a test logs in, queues its answers, then sends and awaits. Tests that need another port,
 * time-out or retry policy build their own client and handler around it.
 */
#include "BackendKit/Core/RpcHandler.h"
#include "BackendKit/Authentication/AuthConstants.h"
#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/core/time/DateTime.h"
#include "game/BackendKit/KitFixture.h"
#include "support/ClosedPort.h"

#include <gtest/gtest.h>

using namespace Zandori::Omnira;
using Core::RpcHandler;
using Core::RpcPayload;
using TestSupport::LoopbackResponse;

namespace
{

// Payload type of these tests. Echo{"hello"} becomes {"Text":"hello"}, the exact string the first
// test finds in Received.
struct Echo
{
    std::string Text;
};
nlohmann::ordered_json ToJson(const Echo& echo)
{
    // The doubled braces make a JSON object. With single braces the two strings would become the
    // array ["Text","hello"].
    return {{"Text", echo.Text}};
}

class RpcHandlerTest : public KitTestSupport::KitFixture
{
protected:
    std::unique_ptr<Core::OmniraSDK> Kit = MakeKit();
    // Must stay below Kit: members are initialised in declaration order, and this one calls
    // Kit->Authenticator().
    RpcHandler Handler{Logger, Client, Kit->Authenticator()};
    // Payloads in order of arrival. A request that is served a queued answer leaves no entry here.
    std::vector<std::string> Received;

    void SetUp() override
    {
        Server.AddRpc("echo",
                      [this](const std::string&, const std::string& payload)
                      {
                          Received.push_back(payload);
                          return payload;
                      });
    }
};

} // namespace

TEST_F(RpcHandlerTest, ACallWithAnExpiredSessionRestoresItAndSucceedsOnTheSecondAttempt)
{
    Server.SetTokenLifetime(-60); // the first login's session is already expired
    auto authenticating = Kit->Authenticator()->AuthenticateAsync();
    Await(authenticating);
    // Has to be set back before the call, or the session restored for the second attempt would be
    // expired as well.
    Server.SetTokenLifetime(3600);

    auto sending = Handler.SendRequest<nlohmann::json>("echo", RpcPayload::Of(Echo{"hello"}), {});
    const auto& result = Await(sending);
    ASSERT_FALSE(result.Failed()) << Engine::Exception::FullText(result.Exception());
    EXPECT_EQ(result.Payload(), nlohmann::json({{"Text", "hello"}}));
    // A single entry shows that the first of the two attempts never ran the echo function.
    EXPECT_EQ(Received, std::vector<std::string>{R"({"Text":"hello"})"});
    // The first attempt found no usable session and went out without one.
    EXPECT_EQ(Lines("[Error] [Authenticator] Could not refresh session."), 1);
    EXPECT_EQ(Lines("RPC Failed ("), 0);
}

TEST_F(RpcHandlerTest, RefusedAndBrokenAnswersAreFailedResultsWithOneLine)
{
    LogIn(*Kit);
    struct Case
    {
        const char* Name;
        std::vector<LoopbackResponse> Answers;
        const char* Expected;
    };
    LoopbackResponse refused = LoopbackResponse::Json(R"({"message":"no such thing","code":5})", 404);
    LoopbackResponse dropped;
    dropped.CloseWithoutAnswer = true;
    // Each list must cover all requests of one call, since a request beyond the list would reach
    // the echo and succeed. The handler makes two attempts, hence two answers. A dropped
    // connection is tried twice per attempt, hence 2 x 2 = 4.
    const Case cases[] = {
        {"refused twice", {refused, refused}, "Platform::ApiResponseException: no such thing"},
        {"garbage twice",
         {LoopbackResponse::Text("<html>"), LoopbackResponse::Text("<html>")},
         "Platform::InvalidServerAnswerException"},
        // curl tries a dropped reused connection once more on a fresh one
        {"dropped", {dropped, dropped, dropped, dropped}, "Platform::InvalidServerAnswerException"},
    };
    for (const Case& c : cases)
    {
        // The cases share one log, so without this the counts of 1 below would include lines of
        // earlier cases.
        Log.Clear();
        Server.FailNext("/v2/rpc/echo", c.Answers);
        auto sending = Handler.SendRequest("echo", RpcPayload::Of(Echo{"x"}), {});
        const auto& result = Await(sending);
        ASSERT_TRUE(result.Failed()) << c.Name;
        EXPECT_NE(Engine::Exception::FullText(result.Exception()).find(c.Expected), std::string::npos) << c.Name;
        EXPECT_EQ(Lines("[Error] RPC Failed (echo), payload:\n"), 1) << c.Name;
        // The text just before the exception ends in the type name Echo, not in the JSON
        // {"Text":"x"}.
        EXPECT_EQ(Lines("Echo\nException:\n"), 1) << c.Name;
    }
    EXPECT_TRUE(Received.empty());
}

// The reply is an empty string, which is not valid JSON. By then the RPC has already run on the
// server, so a second attempt would run it twice; the request count of 1 rules that out.
TEST_F(RpcHandlerTest, AnAnswerThatDoesNotFitTheReplyTypeCostsNoRetry)
{
    LogIn(*Kit);
    Server.AddRpc("empty", [](const std::string&, const std::string&) { return std::string(); });
    auto sending = Handler.SendRequest<nlohmann::json>("empty", {});
    const auto& result = Await(sending);
    EXPECT_TRUE(result.Failed());
    EXPECT_TRUE(result.Payload().is_null());
    EXPECT_EQ(Server.RequestCount("/v2/rpc/empty"), 1u);
    EXPECT_EQ(Lines("RPC Failed (empty)\nException:\n"), 1);

    // The untyped form never reads the reply.
    auto untyped = Handler.SendRequest("empty", std::nullopt, {});
    EXPECT_FALSE(Await(untyped).Failed());
}

TEST_F(RpcHandlerTest, AServerThatIsDownIsAFailedResult)
{
    LogIn(*Kit);
    TestSupport::ClosedPort closed; // refuses every connection
    const int freePort = closed.Port();
    // Only the port differs from the working client. The login goes through the kit, so the
    // session is good and the connection is the one thing that can fail.
    Platform::GameServerClientOptions options = Client->Options();
    options.Port = freePort;
    auto downClient = std::make_shared<Platform::GameServerClient>(Runtime, options);
    RpcHandler downHandler{Logger, downClient, Kit->Authenticator()};
    auto sending = downHandler.SendRequest("echo", std::nullopt, {});
    const auto& result = Await(sending);
    ASSERT_TRUE(result.Failed());
    EXPECT_NE(Engine::Exception::FullText(result.Exception()).find("Platform::GameServerConnectionException"),
              std::string::npos);
    EXPECT_EQ(Lines("RPC Failed (echo)\nException:\n"), 1);
}

TEST_F(RpcHandlerTest, ASlowServerPastTheTimeOutIsAFailedResult)
{
    Client = MakeClient(0.3);
    RpcHandler slowHandler{Logger, Client, Kit->Authenticator()};
    LogIn(*Kit);
    LoopbackResponse slow = LoopbackResponse::Delayed(LoopbackResponse::Json("{}"), 2.0);
    // Both attempts need a slow answer: 2.0 seconds against a time-out of 0.3. With one, the
    // second attempt would reach the echo and succeed.
    Server.FailNext("/v2/rpc/echo", {slow, slow});
    auto sending = slowHandler.SendRequest("echo", std::nullopt, {});
    const auto& result = Await(sending, 15.0);
    ASSERT_TRUE(result.Failed());
    EXPECT_NE(Engine::Exception::FullText(result.Exception()).find("TimedOut"), std::string::npos);
}

TEST_F(RpcHandlerTest, ACancelledCallEndsCancelledWithoutAFailureLine)
{
    LogIn(*Kit);
    Server.FailNext("/v2/rpc/echo", {LoopbackResponse::Delayed(LoopbackResponse::Json("{}"), 1.0)});
    Engine::CancellationTokenSource cancel;
    auto sending = Handler.SendRequest("echo", std::nullopt, cancel.Token());
    // Lets the call get under way, so that Cancel meets a request still waiting for its delayed
    // answer.
    Frames(2);
    cancel.Cancel();
    // The task ends cancelled and holds no result to read, so it is only run to its end.
    ASSERT_TRUE(RunUntilDone(sending));
    EXPECT_TRUE(sending.IsCanceled());
    EXPECT_EQ(Lines("RPC Failed"), 0);
}

TEST_F(RpcHandlerTest, TheClientsDefaultRetriesAndAutomaticRefreshServeKitCallsBeforeAnyRestore)
{
    const double start = Engine::DateTime::UtcNow().ToUnixSeconds();
    Platform::GameServerClientOptions options = Client->Options();
    options.DefaultRetry = {2, 0.1, 1.0};
    options.AutoRefreshSession = true;
    // Ties the client's idea of the current time to the test clock, so advancing that clock ages
    // the session without real waiting.
    options.UnixNow = [this, start] { return start + Clock.Now(); };
    Client = std::make_shared<Platform::GameServerClient>(Runtime, options);
    // The member Kit was built before Client was replaced, so a new kit is made here for the new
    // options.
    auto kit = MakeKit();
    LogIn(*kit);
    RpcHandler handler{Logger, Client, kit->Authenticator()};
    const std::string storedToken = Tokens.GetString(Authentication::AuthConstants::PLAYER_PREFS_AUTH_TOKEN);

    // A busy server answered by the client's own second attempt: no restore, no failure line.
    Server.FailNext("/v2/rpc/echo", {LoopbackResponse::Json(R"({"message":"busy"})", 503)});
    auto retried = handler.SendRequest("echo", RpcPayload::Of(Echo{"once"}), {});
    EXPECT_FALSE(Await(retried).Failed());
    // One 503 plus one good answer. The handler sees a single successful attempt, so it logs
    // neither a retry nor a failure.
    EXPECT_EQ(Server.RequestCount("/v2/rpc/echo"), 2u);
    EXPECT_EQ(Lines("[Retry task exception]"), 0);
    EXPECT_EQ(Lines("RPC Failed ("), 0);

    // A session near its expiry is renewed by the client in the kit's own session object; the
    // stored tokens stay as the last login wrote them.
    Clock.Advance(3600.0 - 100.0);
    // The clock has moved 3500 seconds, which leaves a session of 3600 seconds about 100 to live.
    auto renewed = handler.SendRequest("echo", RpcPayload::Of(Echo{"later"}), {});
    EXPECT_FALSE(Await(renewed).Failed());
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 1u);
    EXPECT_NE(kit->Authenticator()->TryGetSession()->AuthToken(), storedToken);
    EXPECT_EQ(Tokens.GetString(Authentication::AuthConstants::PLAYER_PREFS_AUTH_TOKEN), storedToken);
    // Still the login's own request: the renewal used the refresh call and no new device login.
    EXPECT_EQ(Server.RequestCount("/v2/account/authenticate/device"), 1u);
}

#include "platform/gameserver/GameServerClient.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/time/DateTime.h"
#include "engine/web/HttpClient.h"
#include "platform/gameserver/ApiResponseException.h"
#include "support/LoopbackGameServer.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

using Platform::GameServerClient;

namespace
{

class GameServerClientTest : public TestSupport::WebFixture
{
protected:
    TestSupport::LoopbackGameServer Server;
    GameServerClient Client{Runtime, Options()};

    Platform::GameServerClientOptions Options()
    {
        Platform::GameServerClientOptions options;
        options.Scheme = "http";
        options.Host = "127.0.0.1";
        options.Port = Server.Port();
        options.ServerKey = Server.ServerKey();
        options.TimeoutSeconds = 5.0;
        return options;
    }
    template <typename T> void Wait(const Engine::Task<T>& task) { ASSERT_TRUE(RunUntilDone(task)); }
};

} // namespace

TEST_F(GameServerClientTest, ADeviceLoginCreatesTheAccountOnceAndReadsIt)
{
    auto first = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {{"version", "1.0"}});
    Wait(first);
    auto session = first.Result();
    EXPECT_TRUE(session->Created());
    EXPECT_EQ(session->Vars(), (Platform::GameServerSession::Variables{{"version", "1.0"}}));
    auto second = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(second);
    EXPECT_FALSE(second.Result()->Created());
    EXPECT_EQ(second.Result()->UserId(), session->UserId());

    auto reading = Client.GetAccountAsync(session, std::nullopt);
    Wait(reading);
    EXPECT_EQ(reading.Result()->UserRecord->Id, session->UserId());
    EXPECT_EQ(reading.Result()->Devices.size(), 1u);

    // A login without the create flag for an unknown device is refused by the server.
    auto unknown = Client.AuthenticateDeviceAsync("device-unknown", std::nullopt, false, {});
    Wait(unknown);
    try
    {
        unknown.Result();
        ADD_FAILURE() << "an unknown device logged in";
    }
    catch (const Platform::ApiResponseException& error)
    {
        EXPECT_EQ(error.StatusCode(), 404);
    }
}

TEST_F(GameServerClientTest, OutsideValuesAreEscapedIntoTheUrlAndKeysGoOnlyInHeaders)
{
    auto login = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    auto rpc = Client.RpcAsync(login.Result(), "x/../../account?evil=1", std::string("{}"), std::nullopt);
    Wait(rpc);
    EXPECT_TRUE(rpc.IsFaulted());
    auto list = Client.ListUsersStorageObjectsAsync(login.Result(), "a/b?c", "user&limit=9", 3, std::string("1&x"),
                                                    std::nullopt);
    Wait(list);

    auto requests = Server.Requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[1].Path, "/v2/rpc/x%2F..%2F..%2Faccount%3Fevil%3D1");
    EXPECT_EQ(requests[2].Path, "/v2/storage/a%2Fb%3Fc");
    EXPECT_EQ(requests[2].Query, "user_id=user%26limit%3D9&limit=3&cursor=1%26x");
    EXPECT_EQ(Server.RequestCount("/v2/account"), 0u);
    for (const auto& request : requests)
    {
        EXPECT_EQ(request.Target.find(Server.ServerKey()), std::string::npos);
        EXPECT_EQ(request.Target.find(login.Result()->AuthToken()), std::string::npos);
    }
}

TEST_F(GameServerClientTest, CallsRetryFailuresThatMayPassAsTheirSettingsSay)
{
    using TestSupport::LoopbackResponse;
    Server.AddRpc("echo", [](const std::string&, const std::string& payload) { return payload; });
    auto login = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    const auto busy = LoopbackResponse::Json(R"({"message":"busy"})", 503);
    const auto refused = LoopbackResponse::Json(R"({"message":"bad"})", 400);
    struct Case
    {
        const char* Name;
        Platform::RetryConfiguration ClientDefault;
        std::optional<Platform::RetryConfiguration> PerCall;
        std::vector<LoopbackResponse> Answers;
        bool Succeeds;
        size_t Requests;
    };
    const Case cases[] = {
        {"one attempt by default", {}, std::nullopt, {busy}, false, 1},
        {"the client's default applies", {2, 0.1, 1.0}, std::nullopt, {busy}, true, 2},
        {"the call's own settings win",
         {1, 0.1, 1.0},
         Platform::RetryConfiguration{3, 0.1, 1.0},
         {busy, busy},
         true,
         3},
        {"attempts run out", {}, Platform::RetryConfiguration{2, 0.1, 1.0}, {busy, busy}, false, 2},
        {"a refusal is not retried", {}, Platform::RetryConfiguration{3, 0.1, 1.0}, {refused}, false, 1},
    };
    for (const Case& c : cases)
    {
        Platform::GameServerClientOptions options = Options();
        options.DefaultRetry = c.ClientDefault;
        GameServerClient client{Runtime, options};
        size_t before = Server.RequestCount("/v2/rpc/echo");
        Server.FailNext("/v2/rpc/echo", c.Answers);
        auto rpc = client.RpcAsync(login.Result(), "echo", std::string("{}"), c.PerCall);
        Wait(rpc);
        EXPECT_EQ(!rpc.IsFaulted(), c.Succeeds) << c.Name;
        EXPECT_EQ(Server.RequestCount("/v2/rpc/echo") - before, c.Requests) << c.Name;
    }

    // The pause runs on the runtime's clock, and the call's token ends it.
    Server.FailNext("/v2/rpc/echo", {busy});
    size_t before = Server.RequestCount("/v2/rpc/echo");
    auto waiting =
        Client.RpcAsync(login.Result(), "echo", std::string("{}"), Platform::RetryConfiguration{2, 30.0, 30.0});
    ASSERT_TRUE(RunUntil([&] { return Server.RequestCount("/v2/rpc/echo") - before == 1; }));
    Frames(10);
    EXPECT_FALSE(waiting.IsCompleted());
    Frame(30.0f);
    Wait(waiting);
    EXPECT_FALSE(waiting.IsFaulted());
    EXPECT_EQ(Server.RequestCount("/v2/rpc/echo") - before, 2u);

    Engine::CancellationTokenSource cancel;
    Server.FailNext("/v2/rpc/echo", {busy});
    auto cancelled = Client.RpcAsync(login.Result(), "echo", std::string("{}"),
                                     Platform::RetryConfiguration{2, 30.0, 30.0}, cancel.Token());
    Frames(30);
    cancel.Cancel();
    Wait(cancelled);
    EXPECT_TRUE(cancelled.IsCanceled());
}

TEST_F(GameServerClientTest, AutomaticRefreshRenewsASessionAboutToExpireInPlace)
{
    const double start = Engine::DateTime::UtcNow().ToUnixSeconds();
    Platform::GameServerClientOptions options = Options();
    options.AutoRefreshSession = true;
    options.UnixNow = [this, start] { return start + Clock.Now(); };
    GameServerClient client{Runtime, options};
    auto login = client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    const auto session = login.Result();
    const std::string firstToken = session->AuthToken();

    // Far from expiry: no refresh.
    auto fresh = client.GetAccountAsync(session, std::nullopt);
    Wait(fresh);
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 0u);

    // Within the margin: one refresh, shared by overlapping calls, then the calls with the new token.
    Clock.Advance(3600.0 - 100.0);
    auto due = client.GetAccountAsync(session, std::nullopt);
    auto alongside = client.GetAccountAsync(session, std::nullopt);
    Wait(due);
    Wait(alongside);
    EXPECT_FALSE(due.IsFaulted());
    EXPECT_FALSE(alongside.IsFaulted());
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 1u);
    EXPECT_NE(session->AuthToken(), firstToken);
    EXPECT_EQ(session->UserId(), login.Result()->UserId());

    // A refresh the server refuses: a session still valid goes out as it is, an expired one fails.
    // (The renewed token lasts an hour from the real now, so the fake now is within its margin.)
    Server.RevokeRefreshTokens();
    auto stillValid = client.GetAccountAsync(session, std::nullopt);
    Wait(stillValid);
    EXPECT_FALSE(stillValid.IsFaulted());
    Clock.Advance(200.0);
    auto expired = client.GetAccountAsync(session, std::nullopt);
    Wait(expired);
    EXPECT_TRUE(expired.IsFaulted());
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 3u);

    // Logout never refreshes, and a client with the refresh off sends the session as it is.
    GameServerClient plain{Runtime, Options()};
    auto reading = plain.GetAccountAsync(session, std::nullopt);
    Wait(reading);
    auto logout = client.SessionLogoutAsync(session);
    Wait(logout);
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 3u);
}

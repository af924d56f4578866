#include "engine/web/HttpClient.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/GameServerClient.h"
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
    GameServerClient Client{Engine::HttpClient::Ensure(Runtime), Options()};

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

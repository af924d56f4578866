/*
 * Checks the realtime socket against a loopback server that records the connections it accepts and
 * refuses. A session comes first: LogIn obtains one over HTTP through Client, and ConnectAsync
 * then presents its token to the socket server, whose port and certificate differ from the HTTP
 * side. The server notices connections and closures on its own schedule, so the tests wait with
 * RunUntil before they read its counts.
 */
#include "platform/gameserver/GameServerSocket.h"

#include "platform/gameserver/GameServerClient.h"
#include "support/LoopbackGameServer.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

namespace
{

class GameServerSocketTest : public TestSupport::WebFixture
{
protected:
    // Has to precede Client and Socket, whose initialisers read the ports, the key and the
    // certificate file from it.
    TestSupport::LoopbackGameServer Server;
    std::shared_ptr<Platform::GameServerClient> Client =
        std::make_shared<Platform::GameServerClient>(Runtime, Options());
    Platform::GameServerSocket Socket{Runtime, SocketOptions()};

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
    Platform::GameServerSocketOptions SocketOptions()
    {
        Platform::GameServerSocketOptions options;
        options.Host = "127.0.0.1";
        options.Port = Server.Socket().Port();
        // The server's own certificate is given as the authority, so the client can verify the
        // connection to it.
        options.CaFile = Server.Socket().CertificateFile();
        return options;
    }
    std::shared_ptr<Platform::GameServerSession> LogIn(const std::string& device)
    {
        auto login = Client->AuthenticateDeviceAsync(device, std::nullopt, true, {});
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(RunUntilDone(login));
        return login.Result();
    }
};

TEST_F(GameServerSocketTest, EachConnectOpensANewSocketWithTheSessionsTokenAndClosesTheOldOne)
{
    auto first = LogIn("device-socket-1");
    Engine::Task<> connecting = Socket.ConnectAsync(first, true, 5, "en");
    ASSERT_TRUE(RunUntilDone(connecting));
    ASSERT_TRUE(connecting.IsCompletedSuccessfully());
    EXPECT_TRUE(Socket.IsConnected());
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 1; }));
    EXPECT_EQ(Server.Socket().Accepted()[0].UserId, first->UserId());
    // The language and the status flag passed to ConnectAsync end up in the query.
    EXPECT_EQ(Server.Socket().Accepted()[0].Target, "/ws?lang=en&status=true");

    auto second = LogIn("device-socket-2");
    Engine::Task<> again = Socket.ConnectAsync(second, true, 5, "en");
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_EQ(Socket.ConnectionCount(), 2);
    // An open count of 1 is also true before the second connection arrives, so the accepted count
    // is needed as well. Together they mean that the new one is in and the old one is gone.
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 1 && Server.Socket().Accepted().size() == 2; }));
    EXPECT_EQ(Server.Socket().Accepted()[1].UserId, second->UserId());

    Socket.Close();
    EXPECT_FALSE(Socket.IsConnected());
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 0; }));
}

TEST_F(GameServerSocketTest, AnExpiredTokenIsRefusedAndADroppedConnectionIsReported)
{
    auto live = LogIn("device-socket-3");
    // The right user, but a token that ended ten seconds ago, so expiry is the only reason to
    // refuse it.
    auto stale = std::make_shared<Platform::GameServerSession>(Server.MakeAuthToken(live->UserId(), -10), "", false);
    Engine::Task<> refused = Socket.ConnectAsync(stale, true, 5, "en");
    ASSERT_TRUE(RunUntilDone(refused));
    EXPECT_TRUE(refused.IsFaulted());
    // Shows that the attempt reached the server and was turned down there.
    EXPECT_EQ(Server.Socket().RefusedCount(), 1);

    // Zero means that no closure has been reported yet; the wait below depends on it.
    int closedCode = 0;
    Socket.OnClosed.Subscribe([&](int code, const std::string&) { closedCode = code; });
    Engine::Task<> connecting = Socket.ConnectAsync(live, true, 5, "en");
    ASSERT_TRUE(RunUntilDone(connecting));
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 1; }));
    Server.Socket().DropAll();
    ASSERT_TRUE(RunUntil([&] { return closedCode != 0; }));
    // 1006 is the WebSocket code for a connection that ended without a close frame, which is what
    // a dropped connection looks like from this side.
    EXPECT_EQ(closedCode, 1006);
    EXPECT_FALSE(Socket.IsConnected());
}

} // namespace

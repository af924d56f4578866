/*
 * Composes the online services in a container on a persistent game object and lets a test steer
 * them from two ends: the reachability flag on the client's side and the loopback server on the
 * other. A test calls Start or StartFromEnvironment; both end in Compose, which binds, installs,
 * resolves and initialises in that order, and only after that can Login() and Sessions() resolve
 * anything. The RPC handler registered in SetUp appends each payload to Metadata under _mutex.
 * TearDown disposes the container and clears the static version and session id.
 */
#pragma once
// The online layer as the game composes it (ServerInstaller in a context with the connectivity
// watcher), pointed at a loopback game server (HTTP or HTTPS), at a port nobody serves, or where
// the environment's variables say, with the metadata RPCs the server received. Shared by the online services' tests;
// main thread.

#include "BackendKit/Core/ServerRecord.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "Server/Core/LoginService.h"
#include "Server/Core/SessionManager.h"
#include "Server/Services/ServerInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "platform/gameserver/GameServerEndpoint.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/gameserver/SecureTokenStore.h"
#include "support/LoopbackGameServer.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace TestSupport
{

// Stands in for the device's network state. Tests flip Reachable between frames to make the login
// end or start again, while the loopback server itself stays up.
class TestReachability final : public IInternetReachability
{
public:
    bool Reachable = true;
    bool IsReachable() const override { return Reachable; }
};

inline constexpr const char* MetadataRpc = "/v2/rpc/omnira_client_user_update_metadata_rpc";

class OnlineFixture : public TestSupport::WebFixture
{
protected:
    explicit OnlineFixture(LoopbackHttpServer::Scheme scheme = LoopbackHttpServer::Scheme::Http)
        : Server(LoopbackGameServer::DefaultServerKey, scheme)
    {
    }

    Engine::LogCapture Log;
    TestSupport::LoopbackGameServer Server;
    TestReachability Reachability;
    // Empty until Compose runs. Login() and Sessions() dereference it unchecked, so they may be
    // called only after a start has succeeded.
    std::unique_ptr<Engine::DiContainer> Container;
    SateliteService* Satelite = nullptr;
    std::vector<std::string> Metadata;

    void SetUp() override
    {
        // Four numeric parts on purpose: the login sends "1.4.2" as the version and the last part,
        // "7", as the test group.
        BrisvaneManager::appVersion = "1.4.2.7";
        BrisvaneManager::sessionId = "session-1";
        Server.AddRpc("omnira_client_user_update_metadata_rpc",
                      [this](const std::string&, const std::string& payload)
                      {
                          // MetadataCount takes the same lock, so the size is not read in the
                          // middle of an append if the handler runs on another thread.
                          std::lock_guard lock(_mutex);
                          Metadata.push_back(payload);
                          return std::string("{}");
                      });
    }
    void TearDown() override
    {
        // A test that never started, or whose variables were refused, has no container to dispose.
        if (Container)
            Container->RunDispose();
        // These are statics, so values left here would carry over into the next test of the
        // process.
        BrisvaneManager::appVersion.reset();
        BrisvaneManager::sessionId.reset();
    }

    // A negative port means the loopback server's own; a test passes 1 to aim the routes at a port
    // with nothing behind it. The socket options name the loopback socket in both cases.
    void Start(int port = -1)
    {
        Zandori::Omnira::Core::ServerRecord record;
        record.Production = {"http", "127.0.0.1", port < 0 ? Server.Port() : port, Server.ServerKey()};
        _record = record;
        _socket.Host = "127.0.0.1";
        _socket.Port = Server.Socket().Port();
        _socket.CaFile = Server.Socket().CertificateFile();
        Compose(true);
    }
    // As the app starts it: the game server the environment's variables name (GameServerEndpoint), with no
    // record or socket options of the test's own.
    void StartFromEnvironment(const std::map<std::string, std::string>& variables)
    {
        std::string error;
        // The lookup reads the given map, not the process environment, and answers null for a
        // missing name as getenv does. The pointer it returns points into the map, which outlives
        // this call.
        std::optional<Platform::GameServerEndpoint> endpoint = Platform::GameServerEndpoint::FromEnvironment(
            [&](const char* name) -> const char*
            {
                auto found = variables.find(name);
                return found != variables.end() ? found->second.c_str() : nullptr;
            },
            error);
        if (!endpoint)
        {
            ADD_FAILURE() << "the variables were refused: " << error;
            return;
        }
        // Has to precede Compose, which builds and initialises the services, because on this path
        // the fixture binds nothing that names a server.
        Platform::GameServerEndpoint::Set(Runtime, std::move(*endpoint));
        Compose(false);
    }
    void Compose(bool bindTestServer)
    {
        Engine::GameObject& object = PersistentScene().CreateGameObject("Online");
        Satelite = object.AddComponent<SateliteService>();
        Satelite->Construct(&Reachability);
        ServerInstaller* installer = object.AddComponent<ServerInstaller>();
        Container = std::make_unique<Engine::DiContainer>(Runtime);
        if (bindTestServer)
        {
            // Bound before the installer runs and before the eager bindings are resolved, so the
            // services find the loopback addresses when they are built.
            Container->Bind<Zandori::Omnira::Core::ServerRecord>().FromInstance(_record);
            Container->Bind<Platform::GameServerSocketOptions>().FromInstance(_socket);
        }
        Container->Bind<SateliteService>().FromInstance(*Satelite);
        installer->InstallBindings(*Container);
        Container->ResolveEagerBindings();
        Container->RunInitialize();
    }
    Skyvarn::Server::Core::LoginService& Login() { return Container->Resolve<Skyvarn::Server::Core::LoginService>(); }
    Skyvarn::Server::Core::SessionManager& Sessions()
    {
        return Container->Resolve<Skyvarn::Server::Core::SessionManager>();
    }
    size_t MetadataCount()
    {
        std::lock_guard lock(_mutex);
        return Metadata.size();
    }
    // Reports a test failure for each error line as well as counting it, so the text shows up in
    // the output. Call it only where no error is expected.
    int ErrorLines() const
    {
        int errors = 0;
        for (const auto& entry : Log.Entries())
            if (entry.Level == Engine::LogLevel::Error)
            {
                ++errors;
                ADD_FAILURE() << "error line: " << entry.Message;
            }
        return errors;
    }
    Platform::SecureTokenStore Tokens() { return Platform::SecureTokenStore(Runtime.Data()); }

    std::mutex _mutex;
    Zandori::Omnira::Core::ServerRecord _record;
    Platform::GameServerSocketOptions _socket;
};

} // namespace TestSupport

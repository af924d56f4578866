#pragma once
// Composes the online layer when its context installs: the game-server client from the
// production entry of the server record (a content record; the server key is a setting there,
// never code), the kit's logger, a cancellation source, the kit root "skyvarn" with a device-id
// provider, the realtime socket and the kit's RPC handler, then binds the game's online
// services (guest login, session, kit login, user metadata). A context that already binds a
// ServerRecord or GameServerSocketOptions (tests) has those used in place of the record, and so
// has an endpoint the app set from its environment (GameServerEndpoint), whose authorities both the
// client's calls and the socket trust.
// Owns what it builds for the life of its context; main thread.

#include "engine/di/MonoInstaller.h"

#include <memory>
#include <string>

namespace Engine
{
class CancellationTokenSource;
}
namespace Platform
{
class DesktopDeviceIdentity;
class GameServerClient;
class GameServerSocket;
class SecureTokenStore;
} // namespace Platform
namespace Zandori::Omnira
{
namespace Authentication::Providers
{
class IAuthProvider;
}
namespace Core
{
class OmniraSDK;
class RpcHandler;
struct KitPlatform;
} // namespace Core
namespace Logger
{
class ILogger;
}
} // namespace Zandori::Omnira

class ServerInstaller final : public Engine::MonoInstaller
{
public:
    static constexpr const char* GameId = "skyvarn";

    ServerInstaller();
    ~ServerInstaller() override;

    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    // The content record of server addresses; only its production entry is used.
    std::string serverRecord = "records/ServerRecord";

    std::shared_ptr<Platform::GameServerClient> _client;
    std::shared_ptr<Zandori::Omnira::Logger::ILogger> _logger;
    std::shared_ptr<Engine::CancellationTokenSource> _globalCts;
    std::unique_ptr<Platform::SecureTokenStore> _tokens;
    std::unique_ptr<Platform::DesktopDeviceIdentity> _device;
    std::unique_ptr<Zandori::Omnira::Core::KitPlatform> _platform;
    std::unique_ptr<Zandori::Omnira::Core::OmniraSDK> _omniraSDK;
    std::shared_ptr<Zandori::Omnira::Authentication::Providers::IAuthProvider> _authProvider;
    std::shared_ptr<Zandori::Omnira::Core::RpcHandler> _rpcHandler;
    std::unique_ptr<Platform::GameServerSocket> _socket;
};

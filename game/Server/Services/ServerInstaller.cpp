/*
 * Builds the online layer's objects by hand and binds them, with the game's services, into the
 * given container. InstallBindings first settles which server to use, then builds the client, the
 * kit root, the socket and the RPC handler, and registers the services last. The hand-built
 * objects belong to the installer's members while the container is given references to them, so
 * the installer must outlive their use. The order of construction matters, as later objects take
 * earlier ones as arguments.
 */
#include "Server/Services/ServerInstaller.h"

#include "BackendKit/Authentication/Providers/DeviceIdAuthProvider.h"
#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/OmniraSDK.h"
#include "BackendKit/Core/RpcHandler.h"
#include "BackendKit/Core/ServerRecord.h"
#include "BackendKit/Logger/EngineLogger.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "Server/Core/AuthManager.h"
#include "Server/Core/LoginService.h"
#include "Server/Core/SessionManager.h"
#include "Server/Services/MailBoxService.h"
#include "Server/Services/OmniraAuthService.h"
#include "Server/Services/Server/UserMetadataService.h"
#include "Server/Services/Tournament/TournamentService.h"
#include "Server/Services/UsernameService.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "platform/gameserver/DesktopDeviceIdentity.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerEndpoint.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/gameserver/SecureTokenStore.h"

BIRDTOWN_REGISTER_COMPONENT(ServerInstaller)

using namespace Zandori::Omnira;

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own, and destroying those needs the complete types.
ServerInstaller::ServerInstaller() = default;
ServerInstaller::~ServerInstaller() = default;

void ServerInstaller::Serialize(Engine::Archive& archive)
{
    // The record's path is a serialized setting, so another record can be named without a code
    // change.
    archive.Field("serverRecord", serverRecord);
}

void ServerInstaller::InstallBindings(Engine::DiContainer& container)
{
    Engine::Runtime& runtime = container.GetRuntime();
    Core::ServerRecord record;
    const Platform::GameServerEndpoint* endpoint = Platform::GameServerEndpoint::Find(runtime);
    // The endpoint's authorities go with its address only, never to a server named otherwise.
    std::string authorities;
    // Three sources in order of precedence: a ServerRecord already bound, the endpoint, then the
    // content record. Only the endpoint branch fills the authorities, so a bound record leaves
    // them empty even when an endpoint is set.
    if (auto* given = container.TryResolve<Core::ServerRecord>())
        record = *given;
    else if (endpoint != nullptr)
    {
        record.Production = {endpoint->Scheme, endpoint->Host, endpoint->Port, endpoint->ServerKey};
        authorities = endpoint->CaFile;
    }
    else
    {
        // A failed read is logged and leaves the record at its defaults, so installation goes on
        // and the bindings below are still attempted.
        try
        {
            // Parse takes text, so the loaded JSON is dumped back to a string first.
            record = Core::ServerRecord::Parse(runtime.Assets().LoadJson(serverRecord).dump(), serverRecord);
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[ServerInstaller] The server record could not be read: {}", error.what());
        }
    }
    // Read directly: the record's local and development entries and its switch are not consulted.
    const Core::ServerConfigRecord& production = record.Production;

    Platform::GameServerClientOptions options;
    options.Scheme = production.Protocol;
    options.Host = production.Host;
    options.Port = production.Port;
    options.ServerKey = production.Key;
    options.CaFile = authorities;
    options.TimeoutSeconds = 30.0;
    options.AutoRefreshSession = true;
    _client = std::make_shared<Platform::GameServerClient>(runtime, options);
    _logger = std::make_shared<Logger::EngineLogger>();
    _globalCts = std::make_shared<Engine::CancellationTokenSource>();
    // The token store and device identity must exist before the platform that is built from them.
    // Members are destroyed in reverse order of declaration, so the kit root goes before the
    // platform, and the platform before these two; keep that order in the header when adding a
    // member.
    _tokens = std::make_unique<Platform::SecureTokenStore>(runtime.Data());
    _device = std::make_unique<Platform::DesktopDeviceIdentity>();
    _platform =
        std::make_unique<Core::KitPlatform>(Core::KitPlatform{runtime, runtime.Preferences(), *_tokens, *_device});
    std::shared_ptr<Authentication::Providers::IAuthProvider> kitProvider =
        std::make_shared<Authentication::Providers::DeviceIdAuthProvider>();
    // The client, logger and cancellation source are passed as shared pointers, the platform as a
    // plain dereference, so the platform has to be built by now.
    _omniraSDK =
        std::make_unique<Core::OmniraSDK>(_client, kitProvider, _logger, _globalCts, std::string(GameId), *_platform);
    // A second provider, as the game's own: it behaves as the kit's.
    _authProvider = std::make_shared<Authentication::Providers::DeviceIdAuthProvider>();

    // The container hands out the game's provider, while the kit root was given the other
    // instance; state set on one does not show on the other.
    container.Bind<Authentication::Providers::IAuthProvider>().FromInstance(*_authProvider);
    container.Bind<Core::IOmniraSDK>().FromInstance(*_omniraSDK);
    container.Bind<Platform::IGameServerClient>().FromInstance(*_client);
    // Taken from the kit root, which must therefore exist before this binding.
    container.Bind<Core::AuthenticationSystem::IAuthenticator>().FromInstance(*_omniraSDK->Authenticator());
    container.Bind<Logger::ILogger>().FromInstance(*_logger);
    container.Bind<Core::KitPlatform>().FromInstance(*_platform);
    // Bound only when absent, so that a runtime bound earlier is not bound a second time.
    if (!container.HasBinding<Engine::Runtime>())
        container.Bind<Engine::Runtime>().FromInstance(runtime);

    Platform::GameServerSocketOptions socketOptions;
    socketOptions.Host = production.Host;
    socketOptions.Port = production.Port;
    // An endpoint carries a separate host and port for the socket; without one the socket uses the
    // production entry's, as the client does.
    if (endpoint != nullptr)
    {
        socketOptions.Host = endpoint->SocketHost;
        socketOptions.Port = endpoint->SocketPort;
        socketOptions.CaFile = endpoint->CaFile;
    }
    // Bound options replace the whole struct, not single fields. The send timeout and message
    // limit are set afterwards, so they hold for bound options too.
    if (auto* given = container.TryResolve<Platform::GameServerSocketOptions>())
        socketOptions = *given;
    socketOptions.SendTimeoutSeconds = 10.0;
    // 0x40000 is 262144 bytes, or 256 KiB.
    socketOptions.MaxMessageBytes = 0x40000;
    _socket = std::make_unique<Platform::GameServerSocket>(runtime, socketOptions);
    container.Bind<Platform::GameServerSocket>().FromInstance(*_socket);

    _rpcHandler = std::make_shared<Core::RpcHandler>(_logger, _client, _omniraSDK->Authenticator());
    // One object under two types: a request for the interface and one for the class reach the same
    // handler.
    container.Bind<Core::IRpcHandler>().FromInstance(*_rpcHandler);
    container.Bind<Core::RpcHandler>().FromInstance(*_rpcHandler);
    // From here on the container creates the objects itself, one of each, unlike the instances
    // bound above.
    container.BindInterfacesAndSelfTo<OmniraAuthService>().AsSingle();
    container.BindInterfacesAndSelfTo<Skyvarn::Server::Core::SessionManager>().AsSingle();
    container.BindInterfacesAndSelfTo<Skyvarn::Server::Auth::AuthManager>().AsSingle();
    container.BindInterfacesAndSelfTo<Skyvarn::Server::Core::LoginService>().AsSingle();
    container.BindInterfacesAndSelfTo<Skyvarn::Server::Services::UserMetadataService>().AsSingle();
    container.BindInterfacesAndSelfTo<MailBoxService>().AsSingle();
    container.BindInterfacesAndSelfTo<TournamentService>().AsSingle();
    // Beside the session it follows, which lives in this context, not the game-wide one.
    container.BindInterfacesAndSelfTo<UsernameService>().AsSingle();
}

#pragma once
// The game's copy of the player's user metadata: reloaded from the account at each new session
// and sent back through the kit's RPC "omnira_client_user_update_metadata_rpc" when the session
// manager finds session and account known (and after a rename). Each update describes the
// current session afresh and passes "override" back as the account held it. Failures are logged
// lines; only cancellation ends an update cancelled. Bound single by ServerInstaller; main
// thread only.

#include "Server/Services/Server/SkyvarnUserMetadata.h"

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

namespace Zandori::Omnira::Core
{
class IRpcHandler;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Skyvarn::Server::Core
{
class SessionManager;
}

namespace Skyvarn::Server::Services
{

class UserMetadataService final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;

    static constexpr const char* UpdateRpc = "omnira_client_user_update_metadata_rpc";

    void Construct(Zandori::Omnira::Core::IRpcHandler& rpcHandler, Core::SessionManager& sessionManager,
                   Zandori::Omnira::Logger::ILogger& logger);
    void Initialize() override;
    void Dispose() override;

    const SkyvarnUserMetadata& Metadata() const { return _metadata; }
    Engine::Task<> UpdateMetadata(SkyvarnUserMetadataRequest request, Engine::CancellationToken cancellationToken);

private:
    void OnSessionChanged();
    SkyvarnUserMetadata::SessionMap GetSessionVariables() const;
    Engine::Task<> Update(Engine::CancellationToken token);

    Zandori::Omnira::Core::IRpcHandler* _rpcHandler = nullptr;
    Core::SessionManager* _sessionManager = nullptr;
    Zandori::Omnira::Logger::ILogger* _logger = nullptr;
    SkyvarnUserMetadata _metadata;
    Engine::EventConnection _sessionChange, _updateDue;
};

} // namespace Skyvarn::Server::Services

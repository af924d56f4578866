#pragma once
// The player's display name as the game shows it: taken from each new session, changed on the
// game server at the player's request (and then marked in the user metadata as chosen by the
// player), with events for the name dialogue. A session change or the application closing cancels
// the changes in flight; one the server already accepted still shows the new name. Bound single by
// ServerInstaller beside the session it follows; main thread only.

#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "platform/gameserver/GameServerSession.h"

#include <exception>
#include <memory>
#include <string>

namespace Engine
{
class Runtime;
}
namespace Platform
{
class IGameServerClient;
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
class UserMetadataService;
}

enum class UsernameChangeFailReason
{
    AlreadyExists = 0,
    Other = 1,
};

class UsernameService final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;

    static constexpr const char* DEFAULT_NAME = "Pigeon";

    void Construct(Platform::IGameServerClient& client, Zandori::Omnira::Logger::ILogger& logger,
                   Skyvarn::Server::Core::SessionManager& sessionManager,
                   Skyvarn::Server::Services::UserMetadataService& userMetadataService, Engine::Runtime& runtime);
    void Initialize() override;
    void Dispose() override;

    const std::string& Username() const { return _username; }

    // Asks the name dialogue to open: always when forced, else only once the held metadata says
    // the player has not chosen a name.
    void RequestChangeUserName(bool force = false);
    // Starts a change and returns at once; the outcome comes as OnUsernameChanged or OnUsernameChangeFailed.
    void ChangeUserName(const std::string& newUserName);

    Engine::Event<> OnRequestChangeUserName;
    Engine::Event<> OnUsernameChanged;
    Engine::Event<UsernameChangeFailReason> OnUsernameChangeFailed;

private:
    Engine::Task<> ChangeUserNameAsync(std::string username, Engine::CancellationToken cancellationToken);
    Engine::Task<> MarkNameChosenAsync(Engine::CancellationToken cancellationToken);
    void LogMarkFailure(std::exception_ptr failure);
    void OnSessionChanged();
    void CreateTokenSource();
    void CancelTokenSource();

    Platform::IGameServerClient* _client = nullptr;
    Zandori::Omnira::Logger::ILogger* _logger = nullptr;
    Skyvarn::Server::Core::SessionManager* _sessionManager = nullptr;
    Skyvarn::Server::Services::UserMetadataService* _userMetadataService = nullptr;
    Engine::Runtime* _runtime = nullptr;
    std::shared_ptr<Platform::GameServerSession> _session;
    std::unique_ptr<Engine::CancellationTokenSource> _cancellationTokenSource;
    std::string _username;
    // The user whose accepted name is not yet marked as chosen in the metadata; empty when none.
    std::string _nameChosenPendingFor;
    Engine::EventConnection _sessionChange;
};

/*
 * Keeps the held metadata in step with two events of the session manager. A session change
 * replaces the copy from the account's user record; a due update, or a direct call to
 * UpdateMetadata, rebuilds it around the current session and sends it. The new record is stored
 * before it is sent, so Metadata shows it even when the call fails. Construct must come before
 * Initialize, and Dispose removes both subscriptions.
 */
#include "Server/Services/Server/UserMetadataService.h"

#include "BackendKit/Core/IRpcHandler.h"
#include "BackendKit/Logger/ILogger.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "Server/Core/SessionManager.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/Exception.h"

#include <stdexcept>

namespace Skyvarn::Server::Services
{

void UserMetadataService::Construct(Zandori::Omnira::Core::IRpcHandler& rpcHandler,
                                    Core::SessionManager& sessionManager, Zandori::Omnira::Logger::ILogger& logger)
{
    _rpcHandler = &rpcHandler;
    _sessionManager = &sessionManager;
    _logger = &logger;
}

void UserMetadataService::Initialize()
{
    // Both handlers capture this service, so Dispose has to run before it is destroyed and while
    // the session manager still exists.
    _sessionChange = _sessionManager->OnSessionChange.Subscribe([this] { OnSessionChanged(); });
    // The handler cannot wait for the task, so it lets it go: Update absorbs the cancellation that
    // UpdateMetadata rethrows, and other standard exceptions have become a log line by then.
    _updateDue = _sessionManager->OnMetadataUpdateDue.Subscribe([this](Engine::CancellationToken token)
                                                                { Update(token).Forget(); });
}

void UserMetadataService::Dispose()
{
    _sessionManager->OnSessionChange.Unsubscribe(_sessionChange);
    _sessionManager->OnMetadataUpdateDue.Unsubscribe(_updateDue);
}

void UserMetadataService::OnSessionChanged()
{
    const auto& account = _sessionManager->Account();
    // Without an account or user record the copy is reset, so that flags of an earlier account are
    // not sent with a later update.
    if (!account || !account->UserRecord)
        _metadata = {};
    else
        _metadata = SkyvarnUserMetadata::Parse(account->UserRecord->Metadata);
}

// Lists the session's own variables first, then four facts from BrisvaneManager. It throws without
// a session, and also when a variable already uses one of the four keys: a session variable named
// "id" makes the first add throw.
SkyvarnUserMetadata::SessionMap UserMetadataService::GetSessionVariables() const
{
    const auto& session = _sessionManager->Session();
    if (!session)
        throw std::runtime_error("no current session");
    SkyvarnUserMetadata::SessionMap map;
    for (const auto& [key, value] : session->Vars())
        map.push_back({key, value});
    auto add = [&map](const char* key, const std::optional<std::string>& value)
    {
        for (const auto& entry : map)
            if (entry.first == key)
                throw std::invalid_argument(std::string("An item with the same key has already been added. Key: ") +
                                            key);
        map.push_back({key, value});
    };
    add("id", BrisvaneManager::sessionId);
    add("device_model", BrisvaneManager::device);
    add("device_os", BrisvaneManager::deviceOS);
    add("country_code", BrisvaneManager::countryCode);
    return map;
}

Engine::Task<> UserMetadataService::Update(Engine::CancellationToken token)
{
    // Nobody awaits the session manager's update; a cancellation at quit ends it quietly.
    Engine::Task<> updating = UpdateMetadata({}, token);
    try
    {
        co_await updating;
    }
    catch (const Engine::OperationCanceledException&)
    {
    }
}

Engine::Task<> UserMetadataService::UpdateMetadata(SkyvarnUserMetadataRequest request,
                                                   Engine::CancellationToken cancellationToken)
{
    try
    {
        // The current session's facts each time: a map held from an earlier session would tell
        // the server nothing of this one. Without a session the held map is all there is.
        SkyvarnUserMetadata::SessionMap sessionMap;
        // With neither a session nor a held map, GetSessionVariables is still called and throws;
        // the catch below logs that and nothing is sent.
        if (_sessionManager->Session() || !_metadata.LastSession)
            sessionMap = GetSessionVariables();
        else
            sessionMap = *_metadata.LastSession;
        // A true on either side wins: held true with a requested false stays true, and absent on
        // both sides becomes false. A request can therefore set the flag but not clear it.
        bool custom = request.CustomUserName.value_or(false) || _metadata.CustomUserName.value_or(false);
        // "override" is the server's: sent back as held, so an update never clears it.
        _metadata = SkyvarnUserMetadata{_metadata.Override, std::move(sessionMap), custom};
        // Built from the member just stored, so what is sent and what Metadata returns agree.
        Zandori::Omnira::Core::RpcPayload payload = Zandori::Omnira::Core::RpcPayload::Of(_metadata);
        Engine::Task<Zandori::Omnira::Utility::Responses::Response<>> sending =
            _rpcHandler->SendRequest(UpdateRpc, payload, cancellationToken);
        co_await sending;
    }
    catch (const Engine::OperationCanceledException&)
    {
        // Passed on so that the caller's task ends cancelled; the handler below would turn it into
        // an error line.
        throw;
    }
    catch (const std::exception& error)
    {
        _logger->Error(std::string("[UserMetadataService] UpdateMetadata. Exception: ") + error.what());
    }
}

} // namespace Skyvarn::Server::Services

/*
 * Builds a private chain of handlers, each resting on the one before: auth, session, then account
 * linking. Both public calls go to the linking handler and hand a success back unchanged. A
 * failure is replaced by an OmniraSystemException whose text holds the system id, the operation
 * and the full original error.
 */
#include "BackendKit/Core/Systems/AccountLinkingSystem/AccountLinkingSystem.h"

#include "BackendKit/Authentication/AccountLinkingHandler.h"
#include "BackendKit/Authentication/AuthHandler.h"
#include "BackendKit/Authentication/Providers/IAuthProvider.h"
#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/SessionHandler.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/core/ComponentType.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::AccountLinkingSystem
{

using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

AccountLinkingSystem::AccountLinkingSystem(IOmniraSDK* sdk) : KitSystem(sdk, "AccountLinkingSystem")
{
    // Checked before anything is built, because SessionHandler logs through this pointer without
    // testing it.
    if (!Logger())
        throw Engine::ArgumentNullException("Logger");
    _authProvider = sdk->AuthProvider();
    _authHandler =
        std::make_shared<Authentication::AuthHandler>(sdk->Client(), sdk->AuthProvider(), sdk->Environment());
    // A separate handler with a session and account of its own, both empty at first. It shares the
    // root's cancellation source, however, so disposing this handler would cancel and dispose that
    // source for its other users as well.
    _sessionHandler =
        std::make_shared<SessionHandler>(sdk->CTS(), _authHandler, sdk->Client(), Logger(), sdk->Environment());
    _accountLinkingHandler = std::make_shared<Authentication::AccountLinkingHandler>(
        Logger(), sdk->Client(), sdk->AuthProvider(), _sessionHandler, sdk->Environment());
}

Engine::Task<Response<>> AccountLinkingSystem::LinkAccountAsync(SessionPtr session, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    Engine::Task<Response<>> linking = _accountLinkingHandler->LinkAsync(session, ct);
    Response<> link = co_await linking;
    if (!link.Failed())
        co_return link;
    // typeid on a reference to a polymorphic object gives its dynamic type, so the message names
    // the concrete provider and not the interface.
    const Authentication::Providers::IAuthProvider& provider = *_authProvider;
    // The original failure survives only as text here; no inner exception is attached.
    co_return FailedWith(
        OmniraSystemException(fmt::format("[{0}] Failed to link account using current provider: '{1}'. {2}: {3}",
                                          SystemId(), Engine::UnqualifiedTypeName(typeid(provider)), "LinkAccountAsync",
                                          Engine::Exception::FullText(link.Exception()))));
}

Engine::Task<Response<bool>> AccountLinkingSystem::IsDeviceLinked(SessionPtr session, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    Engine::Task<Response<bool>> checking = _accountLinkingHandler->IsAccountLinkedAsync(session, ct);
    Response<bool> linked = co_await checking;
    if (!linked.Failed())
        co_return linked;
    // A check that could not be carried out stays a failure and is not reported as false, which
    // would read as "not linked".
    co_return FailedWith<bool>(
        OmniraSystemException(fmt::format("[{0}] Failed to check if device is linked. {1}: {2}", SystemId(),
                                          "IsDeviceLinked", Engine::Exception::FullText(linked.Exception()))));
}

} // namespace Zandori::Omnira::Core::Systems::AccountLinkingSystem

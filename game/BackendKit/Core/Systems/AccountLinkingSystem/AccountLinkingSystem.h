#pragma once
// The kit system for account linking, with an auth handler and session handler of its own over
// the root's client and provider; the handler's failures come back wrapped in errors that name
// the system and the operation. Built by the kit root's registry; main thread.

#include "BackendKit/Authentication/Providers/IAuthProvider.h"
#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/AccountLinkingSystem/IAccountLinkingSystem.h"

#include <memory>

namespace Zandori::Omnira::Authentication
{
class AuthHandler;
class IAccountLinkingHandler;
} // namespace Zandori::Omnira::Authentication
namespace Zandori::Omnira::Core
{
class SessionHandler;
}

namespace Zandori::Omnira::Core::Systems::AccountLinkingSystem
{

class AccountLinkingSystem : public IAccountLinkingSystem, public KitSystem
{
public:
    explicit AccountLinkingSystem(IOmniraSDK* sdk);

    Engine::Task<Utility::Responses::Response<>> LinkAccountAsync(SessionPtr session,
                                                                  Engine::CancellationToken ct = {}) override;
    Engine::Task<Utility::Responses::Response<bool>> IsDeviceLinked(SessionPtr session,
                                                                    Engine::CancellationToken ct = {}) override;

private:
    // The root's provider, held here so that a call can end after the root is gone.
    std::shared_ptr<Authentication::Providers::IAuthProvider> _authProvider;
    std::shared_ptr<Authentication::AuthHandler> _authHandler;
    std::shared_ptr<SessionHandler> _sessionHandler;
    std::shared_ptr<Authentication::IAccountLinkingHandler> _accountLinkingHandler;
};

} // namespace Zandori::Omnira::Core::Systems::AccountLinkingSystem

/*
 * Both calls are asynchronous, take the session to act on and an optional cancellation token, and
 * report their outcome through a Response.
 */
#pragma once
// Links the player's device account to a Google account and tells whether it is linked.

#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "platform/gameserver/IGameServerClient.h"

namespace Zandori::Omnira::Core::Systems::AccountLinkingSystem
{

class IAccountLinkingSystem
{
public:
    using SessionPtr = Platform::IGameServerClient::SessionPtr;

    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~IAccountLinkingSystem() = default;
    virtual Engine::Task<Utility::Responses::Response<>> LinkAccountAsync(SessionPtr session,
                                                                          Engine::CancellationToken ct = {}) = 0;
    // The payload answers the question only when the response has not failed, so callers test
    // Failed() first.
    virtual Engine::Task<Utility::Responses::Response<bool>> IsDeviceLinked(SessionPtr session,
                                                                            Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::AccountLinkingSystem

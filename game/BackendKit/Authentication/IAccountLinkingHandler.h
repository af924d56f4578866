#pragma once
// The game-server calls of account linking. Main thread.

#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "platform/gameserver/IGameServerClient.h"

namespace Zandori::Omnira::Authentication
{

class IAccountLinkingHandler
{
public:
    using SessionPtr = Platform::IGameServerClient::SessionPtr;

    virtual ~IAccountLinkingHandler() = default;
    virtual Engine::Task<Utility::Responses::Response<bool>> IsAccountLinkedAsync(SessionPtr session,
                                                                                  Engine::CancellationToken ct) = 0;
    virtual Engine::Task<Utility::Responses::Response<>> LinkAsync(SessionPtr session,
                                                                   Engine::CancellationToken ct) = 0;
};

} // namespace Zandori::Omnira::Authentication

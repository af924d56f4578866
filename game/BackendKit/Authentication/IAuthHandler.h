#pragma once
// The kit's authentication against the game server: restore from the stored tokens, logout,
// a provider login, and the session variables sent with every login. Main thread.

#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/Task.h"
#include "platform/gameserver/IGameServerClient.h"

#include <map>
#include <memory>
#include <string>

namespace Zandori::Omnira::Authentication
{

class IAuthHandler
{
public:
    using SessionPtr = Platform::IGameServerClient::SessionPtr;
    using SessionVariables = Platform::GameServerSession::Variables;

    virtual ~IAuthHandler() = default;
    // deviceId: the id for a device login if one is needed.
    virtual Engine::Task<Utility::Responses::Response<SessionPtr>> RestoreAsync(std::string deviceId) = 0;
    virtual Engine::Task<Utility::Responses::Response<>> LogoutAsync(SessionPtr session) = 0;
    virtual Engine::Task<Utility::Responses::Response<SessionPtr>> LoginAsync() = 0;
    virtual Utility::Responses::Response<> SetSessionVariables(const SessionVariables* sessionVariables) = 0;
};

} // namespace Zandori::Omnira::Authentication

#pragma once
// How the player proves who they are before the kit logs in: Authenticate runs the provider's
// sign-in; Authenticated says whether a login may follow. Main thread.

#include "BackendKit/Authentication/Providers/PlatformCredentials.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Authentication::Providers
{

class IAuthProvider
{
public:
    virtual ~IAuthProvider() = default;
    virtual bool Supported() const = 0;
    virtual bool Authenticated() const = 0;
    virtual PlatformCredentials Credentials() const = 0;
    virtual Engine::Task<Utility::Responses::Response<>> Authenticate() = 0;
};

} // namespace Zandori::Omnira::Authentication::Providers

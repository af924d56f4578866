#include "BackendKit/Authentication/Providers/PlayGamesAuthProvider.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/error/Exception.h"
#include "platform/gameserver/GamesServiceSignIn.h"

namespace Zandori::Omnira::Authentication::Providers
{

using Utility::Responses::Response;

PlayGamesAuthProvider::PlayGamesAuthProvider(Platform::GamesServiceSignIn& plugin, bool developmentBuild)
    : _plugin(plugin)
{
    _plugin.SetDebugLogging(developmentBuild);
    _plugin.Activate();
}

bool PlayGamesAuthProvider::Supported() const
{
    return _plugin.IsPlatformSupported();
}

PlatformCredentials PlayGamesAuthProvider::Credentials() const
{
    return PlatformCredentials(_token, GameCenterCredentials{});
}

Engine::Task<Response<>> PlayGamesAuthProvider::Authenticate()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    // Set, not TrySet: a second callback for the same wait is a plug-in fault and throws.
    Engine::TaskCompletionSource<Platform::SignInStatus> statusSource;
    _plugin.Authenticate([statusSource](Platform::SignInStatus status) { statusSource.SetResult(status); });
    Engine::Task<Platform::SignInStatus> statusTask = statusSource.GetTask();
    Platform::SignInStatus status = co_await statusTask;
    if (status != Platform::SignInStatus::Success)
    {
        Engine::Exception error(std::string("Authentication failed with status: ") +
                                Platform::SignInStatusName(status));
        Engine::Log::Error("{}", error.Message());
        co_return Response<>(std::make_exception_ptr(error));
    }

    Engine::TaskCompletionSource<std::string> codeSource;
    _plugin.RequestServerSideAccess(false, [codeSource](std::string code) { codeSource.SetResult(std::move(code)); });
    Engine::Task<std::string> codeTask = codeSource.GetTask();
    std::string code = co_await codeTask;
    if (code.empty())
    {
        Engine::Exception error("Failed to retrieve token");
        Engine::Log::Error("{}", error.Message());
        co_return Response<>(std::make_exception_ptr(error));
    }
    _token = code;
    _userId = _plugin.PlayerId();
    co_return Response<>();
}

} // namespace Zandori::Omnira::Authentication::Providers

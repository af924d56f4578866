#pragma once
// Sign-in through the games-service plug-in: the server-side access code it grants becomes the
// token of a Google login. A failed sign-in keeps the earlier token and player id, so
// Authenticated stays true after one success. Main thread; the plug-in outlives the provider.

#include "BackendKit/Authentication/Providers/IAuthProvider.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform
{
class GamesServiceSignIn;
}

namespace Zandori::Omnira::Authentication::Providers
{

class PlayGamesAuthProvider final : public IAuthProvider, public std::enable_shared_from_this<PlayGamesAuthProvider>
{
public:
    // developmentBuild: the plug-in logs its own debug lines.
    explicit PlayGamesAuthProvider(Platform::GamesServiceSignIn& plugin, bool developmentBuild = false);

    bool Supported() const override;
    bool Authenticated() const override { return _token.has_value() && !_token->empty(); }
    PlatformCredentials Credentials() const override;
    Engine::Task<Utility::Responses::Response<>> Authenticate() override;

    const std::optional<std::string>& Token() const { return _token; }
    const std::optional<std::string>& UserId() const { return _userId; }

private:
    Platform::GamesServiceSignIn& _plugin;
    std::optional<std::string> _token;
    std::optional<std::string> _userId;
};

} // namespace Zandori::Omnira::Authentication::Providers

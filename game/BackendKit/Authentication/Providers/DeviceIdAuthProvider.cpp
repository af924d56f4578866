#include "BackendKit/Authentication/Providers/DeviceIdAuthProvider.h"

namespace Zandori::Omnira::Authentication::Providers
{

PlatformCredentials DeviceIdAuthProvider::Credentials() const
{
    GameCenterCredentials placeholders;
    placeholders.BundleId = "com.placeholder.bundle";
    placeholders.DisplayName = "placeholder";
    placeholders.PlayerId = "placeholder_player";
    placeholders.PublicKeyUrl = "placeholder.invalid";
    placeholders.Salt = "salt";
    placeholders.Signature = "signature";
    placeholders.Timestamp = "1700000000";
    return PlatformCredentials(std::string(PlaceholderToken), placeholders);
}

Engine::Task<Utility::Responses::Response<>> DeviceIdAuthProvider::Authenticate()
{
    _authenticated = true;
    return Engine::Task<Utility::Responses::Response<>>::FromResult(Utility::Responses::Response<>());
}

} // namespace Zandori::Omnira::Authentication::Providers

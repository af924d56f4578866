#pragma once
// The player is known by the device alone: sign-in always succeeds at once and the login that
// follows is a device login. Token and Credentials are fixed placeholders the kit never sends.

#include "BackendKit/Authentication/Providers/IAuthProvider.h"

namespace Zandori::Omnira::Authentication::Providers
{

class DeviceIdAuthProvider final : public IAuthProvider
{
public:
    static constexpr const char* PlaceholderToken = "dummy_voucher";

    bool Supported() const override { return true; }
    bool Authenticated() const override { return _authenticated; }
    const char* Token() const { return PlaceholderToken; }
    PlatformCredentials Credentials() const override;
    Engine::Task<Utility::Responses::Response<>> Authenticate() override;

private:
    bool _authenticated = false;
};

} // namespace Zandori::Omnira::Authentication::Providers

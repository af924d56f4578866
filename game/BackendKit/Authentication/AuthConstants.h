#pragma once
// Keys of the stored login, shared by the kit and the game's own login. The two token keys
// live in the owner-only token store, the device id and the provider flag in the preferences.

namespace Zandori::Omnira::Authentication
{

struct AuthConstants
{
    static constexpr const char* PLAYER_PREFS_AUTH_TOKEN = "backend.authToken";
    static constexpr const char* PLAYER_PREFS_REFRESH_TOKEN = "backend.refreshToken";
    static constexpr const char* PLAYER_PREFS_DEVICE_ID = "backend.deviceId";
    // 1: the last login went through the auth provider; 0: a device login by explicit id.
    static constexpr const char* PLAYER_PREFS_PROVIDER_AUTH = "backend.providerAuth";
};

} // namespace Zandori::Omnira::Authentication

#pragma once
// The four stored-login keys the game shares with the backend kit: the two tokens (kept in the
// owner-only token store), the device id and the "last login was by a provider" flag (kept in
// the preferences). Constants only.

namespace Skyvarn::Server::Auth
{

struct AuthConstants
{
    static constexpr const char* PLAYER_PREFS_AUTH_TOKEN = "backend.authToken";
    static constexpr const char* PLAYER_PREFS_REFRESH_TOKEN = "backend.refreshToken";
    static constexpr const char* PLAYER_PREFS_DEVICE_ID = "backend.deviceId";
    static constexpr const char* PLAYER_PREFS_PROVIDER_AUTH = "backend.providerAuth";
};

} // namespace Skyvarn::Server::Auth

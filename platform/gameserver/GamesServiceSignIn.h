#pragma once
// Stand-in for the games-service sign-in plug-in: an interactive sign-in that reports a status
// through a callback, a server-side access code for the game server, and the signed-in player's
// id. On the desktop there is no games service, so the outcome of each step is set by whoever
// owns the object (a test, or a desktop build that wants to try the linking flow); by default
// the platform is unsupported and sign-in reports Canceled. Callbacks run inside the call, on
// the caller's thread. Main thread only.

#include <functional>
#include <string>

namespace Platform
{

enum class SignInStatus
{
    Success,
    InternalError,
    Canceled,
};

const char* SignInStatusName(SignInStatus status);

class GamesServiceSignIn
{
public:
    void SetDebugLogging(bool enabled) { _debugLogging = enabled; }
    bool DebugLogging() const { return _debugLogging; }
    // Makes the plug-in the application's games-service platform.
    void Activate() { _activated = true; }
    bool IsActivated() const { return _activated; }
    bool IsPlatformSupported() const { return _supported; }

    void Authenticate(const std::function<void(SignInStatus)>& onStatus);
    void RequestServerSideAccess(bool forceRefresh, const std::function<void(std::string)>& onCode);
    std::string PlayerId() const { return _signedIn ? _playerId : std::string(); }

    // What the desktop stand-in answers.
    void SetSupported(bool supported) { _supported = supported; }
    void SetSignInOutcome(SignInStatus status, std::string playerId, std::string accessCode);
    int SignInCount() const { return _signInCount; }
    int AccessRequestCount() const { return _accessRequestCount; }

private:
    bool _debugLogging = false;
    bool _activated = false;
    bool _supported = false;
    bool _signedIn = false;
    SignInStatus _status = SignInStatus::Canceled;
    std::string _playerId;
    std::string _accessCode;
    int _signInCount = 0;
    int _accessRequestCount = 0;
};

} // namespace Platform

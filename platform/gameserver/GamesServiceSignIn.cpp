/*
 * Plays back a sign-in outcome chosen beforehand through SetSignInOutcome. Authenticate turns the
 * stored status into the signed-in state, which decides whether the access code and player id are
 * given out or left empty.
 */
#include "platform/gameserver/GamesServiceSignIn.h"

namespace Platform
{

const char* SignInStatusName(SignInStatus status)
{
    switch (status)
    {
    case SignInStatus::Success:
        return "Success";
    case SignInStatus::InternalError:
        return "InternalError";
    case SignInStatus::Canceled:
        return "Canceled";
    }
    return "Unknown";
}

void GamesServiceSignIn::Authenticate(const std::function<void(SignInStatus)>& onStatus)
{
    ++_signInCount;
    // Set before the callback, so the callback can already request the code; a failed attempt also
    // ends an earlier sign-in.
    _signedIn = _status == SignInStatus::Success;
    onStatus(_status);
}

void GamesServiceSignIn::RequestServerSideAccess(bool, const std::function<void(std::string)>& onCode)
{
    ++_accessRequestCount;
    onCode(_signedIn ? _accessCode : std::string());
}

void GamesServiceSignIn::SetSignInOutcome(SignInStatus status, std::string playerId, std::string accessCode)
{
    _status = status;
    _playerId = std::move(playerId);
    _accessCode = std::move(accessCode);
}

} // namespace Platform

/*
 * Gives the ad records their text form: two switches map enum values to names, and the error text
 * builds on the first. The names are string literals, so callers may keep the pointers and must
 * not free them.
 */
#include "platform/admediation/AdMediationRecords.h"

namespace Platform
{

const char* AdErrorCodeName(AdErrorCode code)
{
    // With no default case, a compiler that checks enum switches can report an enumerator added
    // without a name.
    switch (code)
    {
    case AdErrorCode::Unspecified:
        return "Unspecified";
    case AdErrorCode::NoFill:
        return "NoFill";
    case AdErrorCode::AdLoadFailed:
        return "AdLoadFailed";
    case AdErrorCode::AdDisplayFailed:
        return "AdDisplayFailed";
    case AdErrorCode::NetworkError:
        return "NetworkError";
    case AdErrorCode::NetworkTimeout:
        return "NetworkTimeout";
    case AdErrorCode::NoNetwork:
        return "NoNetwork";
    case AdErrorCode::FullscreenAdAlreadyShowing:
        return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady:
        return "FullscreenAdNotReady";
    case AdErrorCode::FullscreenAdAlreadyLoading:
        return "FullscreenAdAlreadyLoading";
    case AdErrorCode::FullscreenAdLoadWhileShowing:
        return "FullscreenAdLoadWhileShowing";
    case AdErrorCode::DontKeepActivitiesEnabled:
        return "DontKeepActivitiesEnabled";
    case AdErrorCode::InvalidAdUnitId:
        return "InvalidAdUnitId";
    }
    return nullptr;
}

const char* AdLoadStateName(AdLoadState state)
{
    switch (state)
    {
    case AdLoadState::AdLoadNotAttempted:
        return "AdLoadNotAttempted";
    case AdLoadState::AdLoaded:
        return "AdLoaded";
    case AdLoadState::FailedToLoad:
        return "FailedToLoad";
    }
    // A value outside the enum reads as not attempted, so this result is never null.
    return "AdLoadNotAttempted";
}

std::string AdErrorInfo::ToString() const
{
    // An unnamed code is written as its number alone: 204 gives "code=204" with no brackets.
    const char* name = AdErrorCodeName(Code);
    std::string text = "AdErrorInfo{code=" + std::to_string(static_cast<int32_t>(Code));
    if (name != nullptr)
        text += std::string(" (") + name + ")";
    return text + ", message=" + Message + "}";
}

} // namespace Platform

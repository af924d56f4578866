/*
 * Builds the feedback request: the constructor refuses a blank ad unit id, event type or device id
 * with an argument error, in that order, and then moves all five values into the members.
 */
#include "AdNetwork/Requests/UserPreferenceRequest.h"

#include "AdNetwork/AdText.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::AdService::Requests
{

UserPreferenceRequest::UserPreferenceRequest(std::string adUnitId, std::string eventType, std::string deviceId,
                                             std::optional<std::string> gaid, std::optional<std::string> idfa)
{
    if (AdText::IsBlank(adUnitId))
        throw Engine::ArgumentException("AdUnitId cannot be null or whitespace.", "adUnitId");
    if (AdText::IsBlank(eventType))
        throw Engine::ArgumentException("EventType cannot be null or whitespace.", "eventType");
    if (AdText::IsBlank(deviceId))
        throw Engine::ArgumentException("DeviceId cannot be null or whitespace.", "deviceId");
    _adUnitId = std::move(adUnitId);
    _eventType = std::move(eventType);
    _deviceId = std::move(deviceId);
    // Both ids are taken over without a check, so an absent one stays an empty optional for the
    // reader of the request to handle.
    _gaid = std::move(gaid);
    _idfa = std::move(idfa);
}

} // namespace Zandori::AdService::Requests

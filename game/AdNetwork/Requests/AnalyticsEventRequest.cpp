/*
 * Builds the analytics report. The constructor checks the required texts, then each property, and
 * moves everything into the members only after the last check has passed. Property keys go through
 * IsReserved, which compares them with the fixed list of the body's own member names, so an extra
 * property cannot take the place of a built-in one. Every refusal is an Engine::ArgumentException.
 */
#include "AdNetwork/Requests/AnalyticsEventRequest.h"

#include "AdNetwork/AdText.h"
#include "engine/core/error/ArgumentException.h"

#include <algorithm>
#include <cctype>

namespace Zandori::AdService::Requests
{

namespace
{

// Stricter than a test for emptiness: a text made only of blanks is refused too. The parameter
// name is passed on for the error.
void Require(const std::string& value, const char* message, const char* parameter)
{
    if (AdText::IsBlank(value))
        throw Engine::ArgumentException(message, parameter);
}

} // namespace

// Compares the whole key, not a part of it: "Device_ID" is reserved because it equals "device_id"
// apart from case, while "device_id_2" is free to use.
bool AnalyticsEventRequest::IsReserved(std::string_view key)
{
    return std::any_of(ReservedKeys.begin(), ReservedKeys.end(),
                       [&](std::string_view reserved)
                       {
                           // The length test must come first. This form of std::equal takes only
                           // the start of the second range, so a shorter key would otherwise be
                           // read past its end.
                           return reserved.size() == key.size() &&
                                  std::equal(reserved.begin(), reserved.end(), key.begin(),
                                             [](char a, char b) {
                                                 // std::tolower is defined only for unsigned char
                                                 // values and EOF. Where char is signed, a UTF-8 byte
                                                 // in the key would be negative without the cast.
                                                 return std::tolower(static_cast<unsigned char>(a)) ==
                                                        std::tolower(static_cast<unsigned char>(b));
                                             });
                       });
}

AnalyticsEventRequest::AnalyticsEventRequest(std::string eventType, std::string deviceId,
                                             std::optional<std::string> gaid, std::optional<std::string> idfa,
                                             std::string deviceOs, std::string asset, std::string game,
                                             std::string country, std::string placement, std::string flowType,
                                             std::string format, std::string templateName, std::string orientation,
                                             AdProperties properties)
{
    // The first blank text decides which parameter the error names. gaid and idfa are left out on
    // purpose of the record: they are optional and may be absent.
    Require(eventType, "EventType cannot be null or empty.", "eventType");
    Require(deviceId, "DeviceId cannot be null or empty.", "deviceId");
    Require(deviceOs, "DeviceOs cannot be null or empty.", "deviceOs");
    Require(asset, "Asset Id cannot be null or empty.", "asset");
    Require(game, "Game cannot be null or empty.", "game");
    Require(country, "Country cannot be null or empty.", "country");
    Require(placement, "Placement cannot be null or empty.", "placement");
    Require(flowType, "A Flow Type cannot be null or empty.", "flowType");
    Require(format, "A Format cannot be null or empty.", "format");
    // The error reports "template", the name of the body's member, although the parameter is
    // called templateName; template is a C++ keyword and cannot name a parameter.
    Require(templateName, "A Template cannot be null or empty.", "template");
    Require(orientation, "Orientation cannot be null or empty.", "orientation");
    for (const auto& [key, value] : properties)
    {
        if (AdText::IsBlank(key))
            throw Engine::ArgumentException("Property keys cannot be null or whitespace.", "properties");
        // A key such as "Country" ends here with its own spelling in the message. Two properties
        // sharing an unreserved key are both kept.
        if (IsReserved(key))
            throw Engine::ArgumentException("Property key '" + key + "' is reserved and cannot be used in Properties.",
                                            "properties");
        // The empty text is a device fact the platform does not know and is sent as it is; only a
        // value of blanks is a mistake.
        if (!value.empty() && AdText::IsBlank(value))
            throw Engine::ArgumentException(
                "Property value for key '" + key + "' must be a non-null, non-empty string.", "properties");
    }
    // All checks are done, so the parameters may now be given up. Anything that still has to read
    // them belongs above this line.
    _eventType = std::move(eventType);
    _deviceId = std::move(deviceId);
    _gaid = std::move(gaid);
    _idfa = std::move(idfa);
    _deviceOs = std::move(deviceOs);
    _asset = std::move(asset);
    _game = std::move(game);
    _country = std::move(country);
    _placement = std::move(placement);
    _flowType = std::move(flowType);
    _format = std::move(format);
    _template = std::move(templateName);
    _orientation = std::move(orientation);
    _properties = std::move(properties);
}

} // namespace Zandori::AdService::Requests

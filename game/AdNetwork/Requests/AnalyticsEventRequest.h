#pragma once
// One report to the ad network about an ad (impression, click, failure). Checked when built:
// every text but the advertising ids is not blank, and no property key is blank or takes one of
// the body's own member names (ReservedKeys, letter case ignored), and no value is made of
// blanks (an empty value is an unknown fact). Immutable value; any thread.

#include "AdNetwork/Requests/AdProperties.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Zandori::AdService::Requests
{

class AnalyticsEventRequest
{
public:
    AnalyticsEventRequest(std::string eventType, std::string deviceId, std::optional<std::string> gaid,
                          std::optional<std::string> idfa, std::string deviceOs, std::string asset, std::string game,
                          std::string country, std::string placement, std::string flowType, std::string format,
                          std::string templateName, std::string orientation, AdProperties properties = {});

    static constexpr std::array<std::string_view, 13> ReservedKeys = {
        "type",    "device_id", "gaid",      "idfa",   "device_os", "asset",      "game",
        "country", "placement", "flow_type", "format", "template",  "orientation"};
    static bool IsReserved(std::string_view key);

    const std::string& EventType() const { return _eventType; }
    const std::string& DeviceId() const { return _deviceId; }
    const std::optional<std::string>& GAID() const { return _gaid; }
    const std::optional<std::string>& IDFA() const { return _idfa; }
    const std::string& DeviceOs() const { return _deviceOs; }
    const std::string& Asset() const { return _asset; }
    const std::string& Game() const { return _game; }
    const std::string& Country() const { return _country; }
    const std::string& Placement() const { return _placement; }
    const std::string& FlowType() const { return _flowType; }
    const std::string& Format() const { return _format; }
    const std::string& Template() const { return _template; }
    const std::string& Orientation() const { return _orientation; }
    const AdProperties& Properties() const { return _properties; }

private:
    std::string _eventType;
    std::string _deviceId;
    std::optional<std::string> _gaid;
    std::optional<std::string> _idfa;
    std::string _deviceOs;
    std::string _asset;
    std::string _game;
    std::string _country;
    std::string _placement;
    std::string _flowType;
    std::string _format;
    std::string _template;
    std::string _orientation;
    AdProperties _properties;
};

} // namespace Zandori::AdService::Requests

#pragma once
// Asks the ad network for the ad to show on this device. Checked when built: a record that
// exists has a platform, device id, country and language that are not blank, and properties
// with no blank key and no value of blanks (an empty value is an unknown fact). Immutable value; any thread.

#include "AdNetwork/Requests/AdProperties.h"

#include <optional>
#include <string>

namespace Zandori::AdService::Requests
{

class AdConfigRequest
{
public:
    AdConfigRequest(std::string platform, std::string deviceId, std::string country, std::string language,
                    std::optional<std::string> gaid, std::optional<std::string> idfa, AdProperties properties = {});

    const std::string& Platform() const { return _platform; }
    const std::string& DeviceId() const { return _deviceId; }
    const std::string& Country() const { return _country; }
    const std::string& Language() const { return _language; }
    const std::optional<std::string>& GAID() const { return _gaid; }
    const std::optional<std::string>& IDFA() const { return _idfa; }
    const AdProperties& Properties() const { return _properties; }

private:
    static void Validate(const std::string& platform, const std::string& deviceId, const std::string& country,
                         const std::string& language, const AdProperties& properties);

    std::string _platform;
    std::string _deviceId;
    std::string _country;
    std::string _language;
    std::optional<std::string> _gaid;
    std::optional<std::string> _idfa;
    AdProperties _properties;
};

} // namespace Zandori::AdService::Requests

#pragma once
// The user's feedback on an ad, for the ad network. Checked when built: ad unit id, feedback
// kind and device id are not blank. Immutable value; any thread.

#include <optional>
#include <string>

namespace Zandori::AdService::Requests
{

class UserPreferenceRequest
{
public:
    UserPreferenceRequest(std::string adUnitId, std::string eventType, std::string deviceId,
                          std::optional<std::string> gaid, std::optional<std::string> idfa);

    const std::string& AdUnitId() const { return _adUnitId; }
    const std::string& EventType() const { return _eventType; }
    const std::string& DeviceId() const { return _deviceId; }
    const std::optional<std::string>& GAID() const { return _gaid; }
    const std::optional<std::string>& IDFA() const { return _idfa; }

private:
    std::string _adUnitId;
    std::string _eventType;
    std::string _deviceId;
    std::optional<std::string> _gaid;
    std::optional<std::string> _idfa;
};

} // namespace Zandori::AdService::Requests

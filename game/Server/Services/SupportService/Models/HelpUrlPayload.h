#pragma once
// The facts a help-request link is asked for with: game version, the publisher SDK's session,
// the advertising id (may be absent), the external id and the device's id, name and system, each
// but the advertising id required to hold more than blanks. The game's own record, apart from
// the backend kit's of the same name. Immutable value record; any thread.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Skyvarn::Server::Support
{

class HelpUrlPayload
{
public:
    // Throws Engine::ArgumentException naming the first member that is missing or blank.
    HelpUrlPayload(std::optional<std::string> gameVersion, std::optional<std::string> session,
                   std::optional<std::string> idfa, std::optional<std::string> externalId,
                   std::optional<std::string> deviceId, std::optional<std::string> deviceName,
                   std::optional<std::string> deviceOs);

    // Compact JSON, members in the order "game_version", "session", "idfa", "external_id",
    // "device_id", "device_name", "device_os"; an absent advertising id as null.
    std::string ToJsonText() const;

    const std::string& GameVersion() const { return _gameVersion; }
    const std::string& Session() const { return _session; }
    const std::optional<std::string>& Idfa() const { return _idfa; }
    const std::string& ExternalId() const { return _externalId; }
    const std::string& DeviceId() const { return _deviceId; }
    const std::string& DeviceName() const { return _deviceName; }
    const std::string& DeviceOs() const { return _deviceOs; }

private:
    std::string _gameVersion, _session;
    std::optional<std::string> _idfa;
    std::string _externalId, _deviceId, _deviceName, _deviceOs;
};

} // namespace Skyvarn::Server::Support

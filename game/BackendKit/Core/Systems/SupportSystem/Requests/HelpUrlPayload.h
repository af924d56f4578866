#pragma once
// The facts of the player's installation a help-request link is asked for: game version,
// session, external id and the device's id, name and system, each holding something that is not
// white space; the advertising id may be absent. Sent as the link call's JSON body, members in
// this order. Immutable value.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SupportSystem::Requests
{

class HelpUrlPayload
{
public:
    using Text = std::optional<std::string>;

    // Throws Engine::ArgumentException naming the first blank member.
    HelpUrlPayload(Text gameVersion, Text session, Text idfa, Text externalId, Text deviceId, Text deviceName,
                   Text deviceOs);

    static void Validate(const Text& gameVersion, const Text& session, const Text& externalId, const Text& deviceId,
                         const Text& deviceName, const Text& deviceOs);

    const std::string& GameVersion() const { return _gameVersion; }
    const std::string& Session() const { return _session; }
    const Text& Idfa() const { return _idfa; }
    const std::string& ExternalId() const { return _externalId; }
    const std::string& DeviceId() const { return _deviceId; }
    const std::string& DeviceName() const { return _deviceName; }
    const std::string& DeviceOs() const { return _deviceOs; }

    // The compact JSON body, an absent advertising id as null.
    std::string ToJsonText() const;

private:
    std::string _gameVersion;
    std::string _session;
    Text _idfa;
    std::string _externalId;
    std::string _deviceId;
    std::string _deviceName;
    std::string _deviceOs;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem::Requests

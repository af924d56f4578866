#include "BackendKit/Core/Systems/SupportSystem/Requests/HelpUrlPayload.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SupportSystem::Requests
{

HelpUrlPayload::HelpUrlPayload(Text gameVersion, Text session, Text idfa, Text externalId, Text deviceId,
                               Text deviceName, Text deviceOs)
{
    Validate(gameVersion, session, externalId, deviceId, deviceName, deviceOs);
    _gameVersion = std::move(*gameVersion);
    _session = std::move(*session);
    _idfa = std::move(idfa);
    _externalId = std::move(*externalId);
    _deviceId = std::move(*deviceId);
    _deviceName = std::move(*deviceName);
    _deviceOs = std::move(*deviceOs);
}

void HelpUrlPayload::Validate(const Text& gameVersion, const Text& session, const Text& externalId,
                              const Text& deviceId, const Text& deviceName, const Text& deviceOs)
{
    struct Check
    {
        const Text& Value;
        const char* Message;
        const char* Parameter;
    };
    const Check checks[] = {
        {gameVersion, "HelpUrlPayload game version cannot be null or empty.", "gameVersion"},
        {session, "HelpUrlPayload session cannot be null or empty.", "session"},
        {externalId, "HelpUrlPayload external ID cannot be null or empty.", "externalId"},
        {deviceId, "HelpUrlPayload device ID cannot be null or empty.", "deviceId"},
        {deviceName, "HelpUrlPayload device name cannot be null or empty.", "deviceName"},
        {deviceOs, "HelpUrlPayload device OS cannot be null or empty.", "deviceOs"},
    };
    for (const Check& check : checks)
        if (Utility::WhiteSpace::IsNullOrWhiteSpace(check.Value))
            throw Engine::ArgumentException(check.Message, check.Parameter);
}

std::string HelpUrlPayload::ToJsonText() const
{
    nlohmann::ordered_json body;
    body["game_version"] = _gameVersion;
    body["session"] = _session;
    body["idfa"] = _idfa ? nlohmann::ordered_json(*_idfa) : nlohmann::ordered_json();
    body["external_id"] = _externalId;
    body["device_id"] = _deviceId;
    body["device_name"] = _deviceName;
    body["device_os"] = _deviceOs;
    return body.dump();
}

} // namespace Zandori::Omnira::Core::Systems::SupportSystem::Requests

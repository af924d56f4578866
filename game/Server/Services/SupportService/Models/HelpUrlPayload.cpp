/*
 * Checks the fields of a help URL payload on construction and writes them as JSON. Six of the
 * seven must hold something other than whitespace; the idfa alone may be absent or blank. No
 * object exists unless the checks passed, so ToJsonText makes none of its own.
 */
#include "Server/Services/SupportService/Models/HelpUrlPayload.h"

#include "engine/core/error/ArgumentException.h"

#include <algorithm>
#include <cctype>

namespace Skyvarn::Server::Support
{

namespace
{
// The last two arguments only shape the error: a blank "deviceId" gives "HelpUrlPayload device ID
// cannot be null or empty."
std::string Required(const std::optional<std::string>& value, const char* param, const char* what)
{
    // The null test must come first, as the rest dereferences the value. all_of is true for an
    // empty range, so an empty text counts as blank; accepted text is returned untrimmed.
    bool blank =
        !value || std::all_of(value->begin(), value->end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank)
        throw Engine::ArgumentException(std::string("HelpUrlPayload ") + what + " cannot be null or empty.", param);
    return *value;
}
} // namespace

HelpUrlPayload::HelpUrlPayload(std::optional<std::string> gameVersion, std::optional<std::string> session,
                               std::optional<std::string> idfa, std::optional<std::string> externalId,
                               std::optional<std::string> deviceId, std::optional<std::string> deviceName,
                               std::optional<std::string> deviceOs)
    : _gameVersion(Required(gameVersion, "gameVersion", "game version")),
      _session(Required(session, "session", "session")), _idfa(std::move(idfa)),
      _externalId(Required(externalId, "externalId", "external ID")),
      _deviceId(Required(deviceId, "deviceId", "device ID")),
      _deviceName(Required(deviceName, "deviceName", "device name")),
      _deviceOs(Required(deviceOs, "deviceOs", "device OS"))
{
}

std::string HelpUrlPayload::ToJsonText() const
{
    // ordered_json keeps the members in this order, and a missing idfa is written as null, not
    // left out.
    nlohmann::ordered_json json = {{"game_version", _gameVersion},
                                   {"session", _session},
                                   {"idfa", _idfa ? nlohmann::ordered_json(*_idfa) : nlohmann::ordered_json()},
                                   {"external_id", _externalId},
                                   {"device_id", _deviceId},
                                   {"device_name", _deviceName},
                                   {"device_os", _deviceOs}};
    return json.dump();
}

} // namespace Skyvarn::Server::Support

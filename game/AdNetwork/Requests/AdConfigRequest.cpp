/*
 * Builds the configuration request: Validate looks at the parameters first, and only then are they
 * moved into the members. A blank platform, device id, country or language raises
 * AdSystemException, while a bad property raises Engine::ArgumentException, so callers meet two
 * kinds of error.
 */
#include "AdNetwork/Requests/AdConfigRequest.h"

#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/AdText.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::AdService::Requests
{

AdConfigRequest::AdConfigRequest(std::string platform, std::string deviceId, std::string country, std::string language,
                                 std::optional<std::string> gaid, std::optional<std::string> idfa,
                                 AdProperties properties)
{
    // Has to precede the moves, since it reads the same strings they empty out.
    Validate(platform, deviceId, country, language, properties);
    _platform = std::move(platform);
    _deviceId = std::move(deviceId);
    _country = std::move(country);
    _language = std::move(language);
    // The advertising ids are stored unchecked; an absent one stays an empty optional.
    _gaid = std::move(gaid);
    _idfa = std::move(idfa);
    _properties = std::move(properties);
}

void AdConfigRequest::Validate(const std::string& platform, const std::string& deviceId, const std::string& country,
                               const std::string& language, const AdProperties& properties)
{
    if (AdText::IsBlank(platform))
        throw AdSystemException("[AdConfigRequest] Platform cannot be null or empty.");
    if (AdText::IsBlank(deviceId))
        throw AdSystemException("[AdConfigRequest] DeviceId cannot be null or empty.");
    if (AdText::IsBlank(country))
        throw AdSystemException("[AdConfigRequest] Country cannot be null or empty.");
    if (AdText::IsBlank(language))
        throw AdSystemException("[AdConfigRequest] Language cannot be null or empty.");
    // Stops at the first bad pair in the order added. A pair such as ("model", "") passes, while
    // ("model", "  ") is refused with the key in the message. Repeated keys are not looked for and
    // are kept as given.
    for (const auto& [key, value] : properties)
    {
        if (AdText::IsBlank(key))
            throw Engine::ArgumentException("Property keys cannot be null or empty.", "properties");
        // The empty text is a device fact the platform does not know and is sent as it is; only a
        // value of blanks is a mistake.
        if (!value.empty() && AdText::IsBlank(value))
            throw Engine::ArgumentException(
                "Property value for key '" + key + "' must be a non-null, non-empty string.", "properties");
    }
}

} // namespace Zandori::AdService::Requests

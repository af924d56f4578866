/*
 * Collects the facts of a link call and writes them as its JSON body. The constructor has Validate
 * check the required texts, then stores them as plain strings, while the two optional ids stay
 * optional. ToJsonText relies on that split: only those two can become null.
 */
#include "BackendKit/Core/Systems/SurveySystem/Requests/SurveyUrlRequestPayload.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

#include <nlohmann/json.hpp>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests
{

SurveyUrlRequestPayload::SurveyUrlRequestPayload(Text surveyId, Text gameName, Text gameVersion, Text session,
                                                 Text idfa, Text externalId, Text deviceId, Text deviceName,
                                                 Text deviceOs)
{
    // The survey id and idfa are left out because they may be absent. The other seven are
    // dereferenced below, so the check has to come first.
    Validate(gameName, gameVersion, session, externalId, deviceId, deviceName, deviceOs);
    _surveyId = std::move(surveyId);
    _game = std::move(*gameName);
    _gameVersion = std::move(*gameVersion);
    _session = std::move(*session);
    _idfa = std::move(idfa);
    _externalId = std::move(*externalId);
    _deviceId = std::move(*deviceId);
    _deviceName = std::move(*deviceName);
    _deviceOs = std::move(*deviceOs);
}

void SurveyUrlRequestPayload::Validate(const Text& gameName, const Text& gameVersion, const Text& session,
                                       const Text& externalId, const Text& deviceId, const Text& deviceName,
                                       const Text& deviceOs)
{
    struct Check
    {
        // A reference, so the table copies no text; it stays valid because the table does not
        // outlive the call.
        const Text& Value;
        const char* Message;
        const char* Parameter;
    };
    const Check checks[] = {
        {gameName, "Game name cannot be null or empty", "gameName"},
        {gameVersion, "Game version cannot be null or empty", "gameVersion"},
        {session, "Session cannot be null or empty", "session"},
        {externalId, "External ID cannot be null or empty", "externalId"},
        {deviceId, "Device ID cannot be null or empty", "deviceId"},
        {deviceName, "Device name cannot be null or empty", "deviceName"},
        {deviceOs, "Device OS cannot be null or empty", "deviceOs"},
    };
    // The table's order decides which error is reported: with the session and the device OS both
    // empty, the exception names "session".
    for (const Check& check : checks)
        if (Utility::WhiteSpace::IsNullOrEmpty(check.Value))
            throw Engine::ArgumentException(check.Message, check.Parameter);
}

std::string SurveyUrlRequestPayload::ToJsonText() const
{
    // A default-constructed ordered_json is null, so an absent id is written as null instead of
    // being dropped, while a present but empty one is written as "".
    auto orNull = [](const Text& text) { return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(); };
    // ordered_json keeps the order of insertion; plain nlohmann::json would sort by name and put
    // "device_id" first.
    nlohmann::ordered_json body;
    body["survey_id"] = orNull(_surveyId);
    body["game"] = _game;
    body["game_version"] = _gameVersion;
    body["session"] = _session;
    body["idfa"] = orNull(_idfa);
    body["external_id"] = _externalId;
    body["device_id"] = _deviceId;
    body["device_name"] = _deviceName;
    body["device_os"] = _deviceOs;
    return body.dump();
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests

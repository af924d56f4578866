#pragma once
// The facts a survey link is asked for, as the caller filled them: the survey and advertising ids
// may be absent, the rest must not be empty (white space passes). Sent as the link call's JSON
// body, members in this order. Immutable value.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests
{

class SurveyUrlRequestPayload
{
public:
    using Text = std::optional<std::string>;

    // Throws Engine::ArgumentException naming the first empty member.
    SurveyUrlRequestPayload(Text surveyId, Text gameName, Text gameVersion, Text session, Text idfa, Text externalId,
                            Text deviceId, Text deviceName, Text deviceOs);

    static void Validate(const Text& gameName, const Text& gameVersion, const Text& session, const Text& externalId,
                         const Text& deviceId, const Text& deviceName, const Text& deviceOs);

    const Text& SurveyId() const { return _surveyId; }
    const std::string& Game() const { return _game; }
    const std::string& GameVersion() const { return _gameVersion; }
    const std::string& Session() const { return _session; }
    const Text& Idfa() const { return _idfa; }
    const std::string& ExternalId() const { return _externalId; }
    const std::string& DeviceId() const { return _deviceId; }
    const std::string& DeviceName() const { return _deviceName; }
    const std::string& DeviceOs() const { return _deviceOs; }

    // The compact JSON body, absent members as null.
    std::string ToJsonText() const;

private:
    Text _surveyId;
    std::string _game;
    std::string _gameVersion;
    std::string _session;
    Text _idfa;
    std::string _externalId;
    std::string _deviceId;
    std::string _deviceName;
    std::string _deviceOs;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests

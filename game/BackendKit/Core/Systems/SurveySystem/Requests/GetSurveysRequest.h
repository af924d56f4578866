#pragma once
// Which surveys to list: the game's name at the web API and the player's external id, neither
// empty (white space passes). Immutable value.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests
{

class GetSurveysRequest
{
public:
    // Throws Engine::ArgumentException for an empty game or external id.
    GetSurveysRequest(std::optional<std::string> game, std::optional<std::string> externalId);

    static void Validate(const std::optional<std::string>& game, const std::optional<std::string>& externalId);
    const std::string& Game() const { return _game; }
    const std::string& ExternalId() const { return _externalId; }

private:
    std::string _game;
    std::string _externalId;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests

/*
 * Holds the two facts of a list call as plain strings, taken over only after both were checked, so
 * the accessors have no null case.
 */
#include "BackendKit/Core/Systems/SurveySystem/Requests/GetSurveysRequest.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests
{

GetSurveysRequest::GetSurveysRequest(std::optional<std::string> game, std::optional<std::string> externalId)
{
    // Comes first because the lines below dereference both optionals.
    Validate(game, externalId);
    _game = std::move(*game);
    _externalId = std::move(*externalId);
}

void GetSurveysRequest::Validate(const std::optional<std::string>& game, const std::optional<std::string>& externalId)
{
    // With both values absent, the exception names "game".
    if (Utility::WhiteSpace::IsNullOrEmpty(game))
        throw Engine::ArgumentException("Game name cannot be null or empty", "game");
    if (Utility::WhiteSpace::IsNullOrEmpty(externalId))
        throw Engine::ArgumentException("External ID cannot be null or empty", "externalId");
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests

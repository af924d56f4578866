/*
 * Turns the text of a link reply into an optional link and refuses anything but a JSON object.
 */
#include "BackendKit/Core/Systems/SurveySystem/Responses/GenerateUrlResponse.h"

#include "BackendKit/Utility/Json/JsonMembers.h"
#include "engine/core/error/FormatException.h"

#include <nlohmann/json.hpp>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses
{

GenerateUrlResponse GenerateUrlResponse::FromText(const std::string& text)
{
    // With exceptions off, bad JSON comes back as a discarded value and shares the error below.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw Engine::FormatException("The link reply is not a JSON object.");
    return GenerateUrlResponse{Utility::Json::JsonMembers::Text(json, "url")};
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses

#pragma once
// The survey link call's reply: the link, read by name; missing or null stays absent, a value
// that is not a text throws Engine::FormatException. Value type.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses
{

struct GenerateUrlResponse
{
    std::optional<std::string> Url;

    static GenerateUrlResponse FromText(const std::string& text);
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses

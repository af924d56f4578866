#pragma once
// The help-request link call's reply: the link and an error text nobody reads. Read by name;
// a member that is missing or null stays absent, one that is not a text is an
// Engine::FormatException. Value type.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SupportSystem::Responses
{

struct GenerateUrlResponse
{
    std::optional<std::string> Url;
    std::optional<std::string> Error;

    static GenerateUrlResponse FromText(const std::string& text);
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem::Responses

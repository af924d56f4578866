#pragma once
// A survey's reward preview as the web API sends it: the raw item and currency values, read as
// maps of name to amount on demand. Value type; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

struct RewardPreviewPayload
{
    using Amounts = std::map<std::string, int32_t>;

    std::optional<nlohmann::json> ItemsToken;
    std::optional<nlohmann::json> CurrenciesToken;

    // Absent or null gives none, an empty array an empty map, an object its members; anything
    // else, or an amount that is not a 32-bit whole number, throws Engine::FormatException.
    std::optional<Amounts> Items() const { return GetDictionaryFromToken(ItemsToken); }
    std::optional<Amounts> Currencies() const { return GetDictionaryFromToken(CurrenciesToken); }

    static std::optional<Amounts> GetDictionaryFromToken(const std::optional<nlohmann::json>& token);
    static RewardPreviewPayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models

#pragma once
// The shape a personalised configuration reply must have: a string "version" and an object
// "config" (a JSON null counts as a type of its own and fails). Stateless; any thread.

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

class PersonalizerConfigValidator
{
public:
    using RequiredProperties = std::vector<std::pair<std::string, nlohmann::ordered_json::value_t>>;

    // A null `obj` stands for an absent reply.
    static bool IsValidConfig(const nlohmann::ordered_json& obj);
    static bool ValidateRequiredProperties(const nlohmann::ordered_json& obj,
                                           const RequiredProperties& requiredProperties);
};

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem

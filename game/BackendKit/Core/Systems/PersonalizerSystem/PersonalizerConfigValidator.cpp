/*
 * Checks a reply by member presence and JSON type alone. IsValidConfig supplies the table of
 * required members, and ValidateRequiredProperties walks it and stops at the first mismatch.
 */
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerConfigValidator.h"

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

bool PersonalizerConfigValidator::IsValidConfig(const nlohmann::ordered_json& obj)
{
    static const RequiredProperties required = {
        {"version", nlohmann::ordered_json::value_t::string},
        {"config", nlohmann::ordered_json::value_t::object},
    };
    return ValidateRequiredProperties(obj, required);
}

bool PersonalizerConfigValidator::ValidateRequiredProperties(const nlohmann::ordered_json& obj,
                                                             const RequiredProperties& requiredProperties)
{
    if (!obj.is_object())
        return false;
    // Members outside the table are ignored, so a reply may carry more than the required ones.
    for (const auto& [name, type] : requiredProperties)
    {
        auto member = obj.find(name);
        if (member == obj.end())
            return false;
        // Integers of either sign are one JSON type.
        auto actual = member->type();
        // The library stores a parsed 5 as unsigned and -5 as signed. Both count as number_integer
        // here, so a table must list number_integer for whole numbers.
        if (actual == nlohmann::ordered_json::value_t::number_unsigned)
            actual = nlohmann::ordered_json::value_t::number_integer;
        if (actual != type)
            return false;
    }
    return true;
}

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem

/*
 * Classifies what a dropping hit and pairs each kind with its name.
 */
#pragma once

#include <cstdint>
#include <span>
#include <utility>

// What kind of thing a dropping hit.
enum class PoopableType : int32_t
{
    Default = 0,
    Actor = 1,
    Vehicle = 2,
    Statue = 3,
};

// The argument's value is ignored; its type picks the overload. The table is static, so the
// returned span stays valid.
inline std::span<const std::pair<PoopableType, const char*>> EnumNames(PoopableType)
{
    static constexpr std::pair<PoopableType, const char*> names[] = {
        {PoopableType::Default, "Default"},
        {PoopableType::Actor, "Actor"},
        {PoopableType::Vehicle, "Vehicle"},
        {PoopableType::Statue, "Statue"},
    };
    return names;
}

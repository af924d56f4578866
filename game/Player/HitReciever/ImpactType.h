#pragma once
// The kind of an impact. Consumers use the values as numbers (ranges, bit sets), so they are fixed.

#include <cstdint>
#include <span>
#include <utility>

enum class ImpactType : int32_t
{
    None = 0,
    Gun = 1,
    Poop = 2,
    Water = 3,
    Shocker = 4,
    Frost = 5,
    BalloonBlue = 6,
    BalloonGreen = 7,
    BalloonYellow = 8,
    Harpoon = 9,
};

inline std::span<const std::pair<ImpactType, const char*>> EnumNames(ImpactType)
{
    static constexpr std::pair<ImpactType, const char*> names[] = {
        {ImpactType::None, "None"},
        {ImpactType::Gun, "Gun"},
        {ImpactType::Poop, "Poop"},
        {ImpactType::Water, "Water"},
        {ImpactType::Shocker, "Shocker"},
        {ImpactType::Frost, "Frost"},
        {ImpactType::BalloonBlue, "BalloonBlue"},
        {ImpactType::BalloonGreen, "BalloonGreen"},
        {ImpactType::BalloonYellow, "BalloonYellow"},
        {ImpactType::Harpoon, "Harpoon"},
    };
    return names;
}

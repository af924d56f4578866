#pragma once
// What an actor paintable holds: plain paint, the hair mask (red is the hair length) or bruises. A painter
// paints only the surfaces of its own category.

#include <array>
#include <cstdint>
#include <span>
#include <utility>

enum class ActorPaintableCategory : int32_t
{
    Default = 0,
    Hair = 1,
    Bruises = 2,
};

inline std::span<const std::pair<ActorPaintableCategory, const char*>> EnumNames(ActorPaintableCategory)
{
    static constexpr std::array<std::pair<ActorPaintableCategory, const char*>, 3> names{{
        {ActorPaintableCategory::Default, "Default"},
        {ActorPaintableCategory::Hair, "Hair"},
        {ActorPaintableCategory::Bruises, "Bruises"},
    }};
    return names;
}

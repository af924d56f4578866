#pragma once
// The shape of a distance-check area; the value is also the form of the area's k-d tree query.
// Plain enumeration, any thread.

#include <array>
#include <span>
#include <utility>

enum class AreaFormType : int
{
    Sphere = 0,
    Box = 1,
};

inline std::span<const std::pair<AreaFormType, const char*>> EnumNames(AreaFormType)
{
    static constexpr std::array<std::pair<AreaFormType, const char*>, 2> names{{
        {AreaFormType::Sphere, "Sphere"},
        {AreaFormType::Box, "Box"},
    }};
    return names;
}

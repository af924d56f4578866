/*
 * Pairs each interpolation mode with its name in a static table, so the returned span stays valid;
 * the parameter only selects the overload.
 */
#include "Plugins/Ropes/RopeInterpolation.h"

#include <array>

namespace Velmora::Cordelle
{

std::span<const std::pair<RopeInterpolation, const char*>> EnumNames(RopeInterpolation)
{
    static constexpr std::array<std::pair<RopeInterpolation, const char*>, 3> names{{
        {RopeInterpolation::None, "None"},
        {RopeInterpolation::Interpolate, "Interpolate"},
        {RopeInterpolation::Extrapolate, "Extrapolate"},
    }};
    return names;
}

} // namespace Velmora::Cordelle

#pragma once
// How a rope's particles are read between steps.

#include <cstdint>
#include <span>
#include <utility>

namespace Velmora::Cordelle
{

enum class RopeInterpolation : int32_t
{
    None = 0,
    Interpolate = 1,
    Extrapolate = 2,
};

std::span<const std::pair<RopeInterpolation, const char*>> EnumNames(RopeInterpolation);

} // namespace Velmora::Cordelle

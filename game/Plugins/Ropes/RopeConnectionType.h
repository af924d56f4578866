#pragma once
// How a RopeConnection ties a rope particle to an object.

#include <cstdint>
#include <span>
#include <utility>

namespace Velmora::Cordelle
{

enum class RopeConnectionType : int32_t
{
    PinRopeToTransform = 0,
    PinTransformToRope = 1,
    PullRigidbodyToRope = 2,
    TwoWayCouplingBetweenRigidbodyAndRope = 3,
};

std::span<const std::pair<RopeConnectionType, const char*>> EnumNames(RopeConnectionType);

} // namespace Velmora::Cordelle

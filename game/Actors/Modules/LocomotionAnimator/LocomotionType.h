#pragma once
// How a move faces: along the way of travel, or keeping the target's own facing while sliding toward it.

namespace Velmora::Actors
{

enum class LocomotionType
{
    Default = 0,
    Strafing = 1,
};

} // namespace Velmora::Actors

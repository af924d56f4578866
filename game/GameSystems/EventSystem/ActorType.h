/*
 * Lists the actor kinds that gameplay events carry, with fixed numbers.
 */
#pragma once

#include <cstdint>

enum class ActorType : int32_t
{
    Pedestrian = 0,
    Police = 1,
    SWAT = 2,
    HelicopterSWAT = 3,
    Mayor = 4,
};

#pragma once
// The state ids of a drone's state machine. They are the drone's own set and share numbers with the
// pedestrian ids, so they are only ever handed to a drone's machine. Plain constants; any thread.

#include <cstdint>

enum class DroneStates : int32_t
{
    Patrol = 0,
    KnockOut = 1,
    Attack = 2,
    ReturnToBase = 3,
    Idle = 4,
    HelicopterFollow = 5,
};

constexpr int DroneStateId(DroneStates state)
{
    return static_cast<int>(state);
}

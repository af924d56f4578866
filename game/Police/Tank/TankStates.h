#pragma once
// The tank's state ids, as the actors' shared identifiers number them. Main thread only.

enum class TankStates
{
    Idle = 0,
    Knockout = 1,
    Attack = 14,
};

constexpr int TankStateId(TankStates state)
{
    return static_cast<int>(state);
}

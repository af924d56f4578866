#pragma once
// The player's input as every consumer reads it: movement and camera axes, and button presses as events.
// The touch facade is the one implementation the game binds. Main thread only.

#include "engine/core/Event.h"
#include "engine/math/Vector.h"

class IPlayerInputFacade
{
public:
    virtual ~IPlayerInputFacade() = default;

    virtual Engine::Event<>& GrabPressed() = 0;
    virtual Engine::Event<>& JumpPressed() = 0;
    virtual Engine::Event<>& HitPressed() = 0;
    virtual Engine::Event<>& HitReleased() = 0;
    virtual Engine::Event<>& SprintPressed() = 0;
    virtual Engine::Event<>& ThrowPressed() = 0;
    virtual Engine::Event<>& ScopePressed() = 0;
    virtual Engine::Event<>& PoopPressed() = 0;
    virtual Engine::Event<>& FlyPressed() = 0;

    // x sideways, y forward; not limited to -1..1 (the joystick's offset in radii).
    virtual Engine::Vector2 MovementInput() const = 0;
    // Already multiplied by the turn speed: x turns, y pitches (degrees per second).
    virtual Engine::Vector2 CameraInput() const = 0;
    virtual bool IsSprintPressed() const = 0;

    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

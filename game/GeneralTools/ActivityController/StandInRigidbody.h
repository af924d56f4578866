#pragma once
// The part of a rigid body the activity controllers use, as a plain component with no simulation, until
// the engine's physics bodies are part of the build (see ActivityPhysics.h). Asleep means the physics
// would not simulate it; setting a velocity wakes it, as the physics would. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

class StandInRigidbody : public Engine::Behaviour
{
public:
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic) { _isKinematic = isKinematic; }
    // Metres per second (world).
    Engine::Vector3 GetVelocity() const { return _velocity; }
    void SetVelocity(const Engine::Vector3& velocity);
    // Radians per second (world).
    Engine::Vector3 GetAngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const Engine::Vector3& angularVelocity);
    void Sleep() { _sleeping = true; }
    void WakeUp() { _sleeping = false; }
    bool IsSleeping() const { return _sleeping; }

private:
    bool _isKinematic = false;
    bool _sleeping = false;
    Engine::Vector3 _velocity{0.0f};
    Engine::Vector3 _angularVelocity{0.0f};
};

#pragma once
// What the harpoon gun needs of a car it ties: wreck it as the player's doing, make its body light enough to
// reel in, and give the body its own weight back on release. VehicleLogic implements it on the car's root,
// beside the car's body. Main thread only.

namespace Engine
{
class Transform;
}

class IHarpoonVehicle
{
public:
    virtual ~IHarpoonVehicle() = default;

    virtual void Crash(bool applyForces, bool byPlayer) = 0;
    // The body's mass becomes 1.
    virtual void MakeLighterWeight() = 0;
    // The body's mass goes back to what it was when the car started.
    virtual void RestoreWeight() = 0;
    virtual Engine::Transform& VehicleTransform() = 0;
};

#pragma once
// The drive of one axis of an articulation joint, copied whole when an activity controller saves and
// restores an articulation (stand-in until the engine's articulation bodies exist, see ActivityPhysics.h).
// Plain value.

struct ArticulationDrive
{
    float lowerLimit = 0.0f;
    float upperLimit = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float forceLimit = 0.0f;
    float target = 0.0f;
    float targetVelocity = 0.0f;

    friend bool operator==(const ArticulationDrive&, const ArticulationDrive&) = default;
};

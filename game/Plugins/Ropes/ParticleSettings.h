#pragma once
// What one rope particle is: its mass factor and which collisions it takes part in. Plain value kept in
// the rope's particle list; the step reads it on a worker while the rope's step is scheduled.

namespace Velmora::Cordelle
{

struct ParticleSettings
{
    // 0 pins the particle: infinite mass, the solver never moves it (planes and targets still do).
    float massMultiplier = 1.0f;
    // Copied from the rope's stiffness; the solver reads the rope's value, not this one.
    float stiffness = 1.0f;
    bool canCollideWithRope = true;
    bool canCollideWithColliders = true;
};

} // namespace Velmora::Cordelle

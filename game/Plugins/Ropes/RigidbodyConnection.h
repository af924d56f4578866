#pragma once
// One two-way coupling between a rope particle and a rigid body for one rope update: the target the step
// draws the particle toward, and the damping applied to the body when the particle's push is fed back.
// Plain value held by the rope.

#include "Plugins/Ropes/ParticleTarget.h"

#include "engine/core/Ref.h"

namespace Engine
{
class Rigidbody;
}

namespace Velmora::Cordelle
{

struct RigidbodyConnection
{
    Engine::Ref<Engine::Rigidbody> rigidbody;
    float rigidbodyDamping = 0.0f;
    ParticleTarget target;
    // Set when a kinematic body pinned the particle for the step: the mass factor it had before, put back
    // after the step.
    bool pinnedParticle = false;
    float massBeforePin = 1.0f;
};

} // namespace Velmora::Cordelle

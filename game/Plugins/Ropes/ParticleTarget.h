#pragma once
// A point one rope particle is drawn toward during the step (a rigid-body coupling). Plain value.

#include "engine/math/Vector.h"

namespace Velmora::Cordelle
{

struct ParticleTarget
{
    // -1: a free slot.
    int particleIndex = -1;
    // World space, metres.
    Engine::Vector3 position{0.0f};
    // Fraction of the remaining distance closed per solver iteration.
    float stiffness = 0.0f;
};

} // namespace Velmora::Cordelle

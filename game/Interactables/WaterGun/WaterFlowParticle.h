#pragma once
// One particle of the water jet's chain, as the jet's jobs read and write it: world units and seconds. A plain
// value; the jet owns the list it lives in.

#include "engine/math/Vector.h"

struct WaterFlowParticle
{
    // Metres per second, world space.
    Engine::Vector3 velocity{0.0f};
    // World space.
    Engine::Vector3 position{0.0f};
    // `position` in the nozzle's local space.
    Engine::Vector3 localPosition{0.0f};
    // Thickness factor of the tube at this particle.
    float volume = 0.0f;
};
static_assert(sizeof(WaterFlowParticle) == 40, "the jobs walk the chain in 40-byte steps");

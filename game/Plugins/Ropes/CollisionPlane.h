#pragma once
// A surface near one rope particle, as a half-space the step pushes the particle out of. Plain value; the
// rope fills it on the main thread and the step writes only feedback.

#include "engine/math/Vector.h"

namespace Velmora::Cordelle
{

struct CollisionPlane
{
    Engine::Vector3 point{0.0f};
    // Unit, or zero for no plane.
    Engine::Vector3 normal{0.0f};
    // How far the surface moves in one physics time step (metres).
    Engine::Vector3 velocityChange{0.0f};
    // Summed push the particle gave the surface during the step (metres x mass factor).
    Engine::Vector3 feedback{0.0f};
};

} // namespace Velmora::Cordelle

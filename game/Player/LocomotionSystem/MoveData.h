#pragma once
// One paw's movement against a surface it touches, as the locomotion hands report it each contact step.
// A plain value copied into their events; any thread may read a copy.

#include "Player/LocomotionSystem/RealHandTransform.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}

namespace Velmora::VR::Locomotion
{

struct MoveData
{
    Engine::Vector3 handPosition{0.0f};
    Engine::Vector3 rawWorldVelocity{0.0f};
    Engine::Vector3 rawLocalVelocity{0.0f};
    Engine::Vector3 mixedVelocity{0.0f};
    Engine::Vector3 normal{0.0f}; // of the touched surface
    RealHandTransform realHandTransform;
    float speed = 0.0f;
    Engine::Ref<Engine::Transform> collidedObject;

    // Whether the surface normal lines up with the paw's right axis by at least threshold (a dot product,
    // -1..1), i.e. the paw lies flat along the surface.
    bool IsParallelToSurface(float threshold) const;
};

} // namespace Velmora::VR::Locomotion

/*
 * Compares the normal with the paw's rotated X axis; unit vectors 60 degrees apart give 0.5.
 */
#include "Player/LocomotionSystem/MoveData.h"

#include "engine/core/Transform.h"

namespace Velmora::VR::Locomotion
{

bool MoveData::IsParallelToSurface(float threshold) const
{
    Engine::Vector3 right = realHandTransform.rotation * Engine::Vector3(1.0f, 0.0f, 0.0f);
    return Engine::Dot(normal, right) >= threshold;
}

} // namespace Velmora::VR::Locomotion

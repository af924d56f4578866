/*
 * Copies a transform's world position into the sphere at the same index, which must lie inside the
 * span.
 */
#include "GameSystems/CullingGroupSystem/BoundingSphereUpdateJob.h"

#include "engine/core/Transform.h"

void BoundingSphereUpdateJob::Execute(int index, const Engine::Transform& transform) const
{
    BoundingSpheres[static_cast<size_t>(index)].position = transform.GetPosition();
}

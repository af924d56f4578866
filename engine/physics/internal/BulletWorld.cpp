/*
 * Recomputes bounds for active objects, or all when forced, but gates fixed colliders on a
 * per-collider flag instead.
 */
#include "engine/physics/internal/BulletWorld.h"

#include "engine/physics/internal/PhysicsInternal.h"

#include <utility>

namespace Engine::Detail
{

void BulletWorld::updateAabbs()
{
    for (int i = 0; i < m_collisionObjects.size(); ++i)
    {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->getUserIndex() == ObjectCollider)
        {
            auto* collider = static_cast<ColliderState*>(object->getUserPointer());
            if (collider->body == nullptr && collider->link == nullptr)
            {
                // The first pass finds the flag false, computes the bounds and leaves it true;
                // later passes skip the collider, even with m_forceUpdateAllAabbs set.
                if (!std::exchange(collider->fixedBoundsCurrent, true))
                    updateSingleAabb(object);
                continue;
            }
        }
        if (m_forceUpdateAllAabbs || object->isActive())
            updateSingleAabb(object);
    }
}

} // namespace Engine::Detail

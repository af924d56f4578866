/*
 * Adapts the physics system's sphere overlap to the signature a batch calls per sphere, reducing
 * the colliders found to instance ids.
 */
#include "GeneralTools/OverlapSphereFactory/OverlapSphereQuery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

OverlapSphereQuery PhysicsOverlapSphereQuery(const Engine::PhysicsSystem* system)
{
    // Only the pointer is captured, so the physics system must outlive every copy of the query.
    return [system](const OverlapSphereCommand& command, std::span<ColliderHit> hits)
    {
        if (system == nullptr)
            return 0;
        const Engine::QueryParameters parameters{command.layerMask, Engine::QueryTriggerInteraction::UseGlobal, false};
        int written = 0;
        for (const Engine::Collider* collider : system->OverlapSphere(command.center, command.radius, parameters))
        {
            if (written >= static_cast<int>(hits.size()))
                break;
            // A null entry takes no slot, so the ids stay contiguous from hits[0].
            if (collider != nullptr)
                hits[static_cast<size_t>(written++)].instanceID = collider->GetInstanceID();
        }
        return written;
    };
}

/*
 * Builds the default ray test, a closure over the physics system that worker threads call once per
 * ray.
 */
#include "GameSystems/RaycastFactory/RaycastQuery.h"

#include "engine/physics/PhysicsSystem.h"

RaycastQuery PhysicsRaycastQuery(const Engine::PhysicsSystem* system)
{
    // Holds only the pointer, so the system must outlive every batch using the closure; a null
    // system makes every ray a miss.
    return [system](const RaycastCommand& command, RaycastHit& hit)
    {
        hit = RaycastHit();
        if (system == nullptr)
            return;
        const Engine::QueryParameters parameters{command.layerMask, Engine::QueryTriggerInteraction::UseGlobal,
                                                 command.hitBackfaces};
        // Resets the record on a miss, whatever the call may have written to it.
        if (!system->Raycast(command.origin, command.direction, command.distance, parameters, &hit))
            hit = RaycastHit();
    };
}

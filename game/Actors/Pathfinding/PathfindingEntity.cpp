/*
 * Ties an entity's enabled state to its place in the service's list and stores what each pass
 * computes for it.
 */
#include "Actors/Pathfinding/PathfindingEntity.h"

#include "Actors/Pathfinding/PathfindingCalculatorService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void PathfindingEntity::SetPathfindingResults(const Engine::Vector3& nearestPoint, int nearestSegmentIndex,
                                              const Engine::Vector3& avangardPoint)
{
    _nearestPoint = nearestPoint;
    _nearestSegmentIndex = nearestSegmentIndex;
    _avangardPoint = avangardPoint;
    // Called last, so an override already reads the new values through the getters.
    OnPathfindingComplete();
}

void PathfindingEntity::OnEnable()
{
    PathfindingCalculatorService* service = PathfindingCalculatorService::Instance(GetScene());
    if (service == nullptr)
    {
        Engine::Log::Error("[PathfindingEntity] '{}' is not steered: the scene has no PathfindingCalculatorService",
                           GetGameObject().GetName());
        return;
    }
    service->RegisterEntity(*this);
}

void PathfindingEntity::OnDisable()
{
    // Current does not search the scene, so disabling an entity never makes another service
    // current.
    if (PathfindingCalculatorService* service = PathfindingCalculatorService::Current())
        service->UnregisterEntity(*this);
}

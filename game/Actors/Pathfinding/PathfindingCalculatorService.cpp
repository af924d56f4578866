/*
 * Runs the steering pass as gather, compute, hand out. _entities and _entityDatasManagedArray are
 * matched by index, so a change to the list clears _jobsInitialized and the next pass rebuilds the
 * records. Entities are held as plain pointers and must unregister before they go away;
 * PathfindingEntity does so in OnDisable.
 */
#include "Actors/Pathfinding/PathfindingCalculatorService.h"

#include "Actors/Pathfinding/PathfindingEntity.h"
#include "Actors/Pathfinding/PathfindingJob.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(PathfindingCalculatorService)

Engine::Ref<PathfindingCalculatorService> PathfindingCalculatorService::_instance;

PathfindingCalculatorService* PathfindingCalculatorService::Instance(Engine::Scene& scene)
{
    // `scene` is searched only while no service is current; otherwise the current one is returned
    // whatever scene is passed.
    if (!_instance)
        _instance = scene.FindObjectOfType<PathfindingCalculatorService>();
    return _instance.Get();
}

void PathfindingCalculatorService::Awake()
{
    // Instance may already have picked this very object before its Awake ran, so finding itself
    // here is not a duplicate.
    if (!_instance || _instance.Get() == this)
    {
        _instance = this;
        return;
    }
    Engine::Log::Warning("[PathfindingCalculatorService] A second service on '{}' removes itself",
                         GetGameObject().GetName());
    Engine::Object::Destroy(&GetGameObject());
}

void PathfindingCalculatorService::RegisterEntity(PathfindingEntity& entity)
{
    // A repeated registration is ignored, or the entity would be computed and notified twice per
    // pass.
    if (std::find(_entities.begin(), _entities.end(), &entity) != _entities.end())
        return;
    _entities.push_back(&entity);
    _jobsInitialized = false;
}

void PathfindingCalculatorService::UnregisterEntity(PathfindingEntity& entity)
{
    auto it = std::find(_entities.begin(), _entities.end(), &entity);
    if (it == _entities.end())
        return;
    _entities.erase(it);
    _jobsInitialized = false;
}

void PathfindingCalculatorService::RunPass()
{
    if (_entities.empty())
        return;
    if (!_jobsInitialized || _entityDatasManagedArray.size() != _entities.size())
    {
        _entityDatasManagedArray.assign(_entities.size(), PathfindingEntityData{});
        _jobsInitialized = true;
    }
    bool anyPoints = false;
    for (size_t j = 0; j < _entities.size(); ++j)
    {
        PathfindingEntity& entity = *_entities[j];
        PathfindingEntityData& data = _entityDatasManagedArray[j];
        data.position = entity.GetPosition();
        data.targetDistance = entity.GetTargetDistance();
        std::span<const Engine::Vector3> points;
        if (entity.GetPathPoints(points) && !points.empty())
        {
            // Borrowed, not copied: the points must stay in place until the job has run.
            data.pathPoints = points.data();
            data.pathLength = static_cast<int32_t>(points.size());
            anyPoints = true;
        }
        else
        {
            // Records are reused between passes, so the view of a dropped path has to be cleared
            // here.
            data.pathPoints = nullptr;
            data.pathLength = 0;
        }
        data.nearestPoint = Engine::Vector3(0.0f);
        data.nearestSegmentIndex = 0;
        data.avangardPoint = Engine::Vector3(0.0f);
    }
    // With no points anywhere nothing is handed out, and entities keep their last results.
    if (!anyPoints)
        return;
    PathfindingJob job{_entityDatasManagedArray};
    job.Run();
    // A result handler may disable an entity (and so change the list): hand out from a copy.
    _passEntities.assign(_entities.begin(), _entities.end());
    // Registering or unregistering leaves the records alone until the next pass, so index j still
    // matches. An entity unregistered by an earlier handler still gets its result.
    for (size_t j = 0; j < _passEntities.size(); ++j)
    {
        const PathfindingEntityData& data = _entityDatasManagedArray[j];
        _passEntities[j]->SetPathfindingResults(data.nearestPoint, data.nearestSegmentIndex, data.avangardPoint);
    }
}

void PathfindingCalculatorService::FixedUpdate()
{
    RunPass();
}

void PathfindingCalculatorService::OnDestroy()
{
    _entityDatasManagedArray.clear();
    _jobsInitialized = false;
    // A rejected second service must not clear the reference to the first.
    if (_instance.Get() == this)
        _instance = nullptr;
}

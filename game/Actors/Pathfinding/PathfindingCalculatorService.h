#pragma once
// Steers every registered PathfindingEntity in one pass per physics step: their positions, look-ahead
// distances and path views go into a flat record array (rebuilt only when entities come or go), the
// PathfindingJob runs over it at once, and the results go back in entity order. One per scene; a
// second destroys its own object. Main thread, physics step.

#include "Actors/Pathfinding/PathfindingEntityData.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class PathfindingEntity;

class PathfindingCalculatorService : public Engine::Behaviour
{
public:
    // The current service; without one, the first service of `scene` becomes it.
    static PathfindingCalculatorService* Instance(Engine::Scene& scene);
    // The current service, or null.
    static PathfindingCalculatorService* Current() { return _instance.Get(); }

    void RegisterEntity(PathfindingEntity& entity);
    void UnregisterEntity(PathfindingEntity& entity);
    int EntityCount() const { return static_cast<int>(_entities.size()); }

    // The pass; also what FixedUpdate runs.
    void RunPass();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static Engine::Ref<PathfindingCalculatorService> _instance;
    std::vector<PathfindingEntity*> _entities;
    std::vector<PathfindingEntityData> _entityDatasManagedArray;
    std::vector<PathfindingEntity*> _passEntities;
    bool _jobsInitialized = false;
};

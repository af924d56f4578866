/*
 * Gathers what a batched physics query needs before it is scheduled: the job system, the physics
 * system, which may be null, and a minimum batch size.
 */
#include "GameSystems/RaycastFactory/BatchedQueryRing.h"

#include "engine/core/Component.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

BatchedQueryStart StartBatchedQuery(const Engine::Component& owner, int count)
{
    Engine::Runtime& runtime = owner.GetRuntime();
    BatchedQueryStart start;
    start.jobs = &runtime.Jobs();
    // 100 queries on 8 workers give 12 per job. The inner max prevents division by zero, and the
    // outer one keeps 3 queries on 8 workers at 1 instead of 0.
    start.minPerJob = std::max(1, count / std::max(1, start.jobs->JobWorkerCount()));
    start.physics = runtime.GetSubsystem<Engine::PhysicsSystem>();
    if (start.physics != nullptr && start.physics->AutoSyncTransforms())
        start.physics->SyncTransforms();
    return start;
}

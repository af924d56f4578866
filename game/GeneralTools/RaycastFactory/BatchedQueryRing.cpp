#include "GeneralTools/RaycastFactory/BatchedQueryRing.h"

#include "engine/core/Component.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

BatchedQueryStart StartBatchedQuery(const Engine::Component& owner, int count)
{
    Engine::Runtime& runtime = owner.GetRuntime();
    BatchedQueryStart start;
    start.jobs = &runtime.Jobs();
    // Several shares per thread that takes part (the workers and the waiting main thread), so a thread
    // slowed by other work holds up no more than a small share; never so small that handing shares
    // out costs more than the queries.
    constexpr int SharesPerThread = 16;
    constexpr int SmallestShare = 16;
    const int threads = start.jobs->JobWorkerCount() + 1;
    start.minPerJob = std::max(SmallestShare, count / (SharesPerThread * threads));
    start.physics = runtime.GetSubsystem<Engine::PhysicsSystem>();
    if (start.physics != nullptr && start.physics->AutoSyncTransforms())
        start.physics->SyncTransforms();
    return start;
}

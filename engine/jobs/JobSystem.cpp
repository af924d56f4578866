/*
 * Forwards scheduling, flushing and worker counts to one owned JobQueue, clamping each requested
 * worker count to the machine's limit first.
 */
#include "engine/jobs/JobSystem.h"

#include "engine/jobs/internal/JobQueue.h"

#include <tbb/info.h>

#include <algorithm>

namespace Engine
{

JobSystem::JobSystem(int workerCount)
    : _queue(std::make_unique<JobQueue>(std::clamp(workerCount, 0, JobWorkerMaximumCount())))
{
}

// Defaulted here, where JobQueue is a complete type, because unique_ptr needs that to delete it.
JobSystem::~JobSystem() = default;

JobHandle JobSystem::ScheduleBatches(int length, int batchSize, std::function<void(int, int)> work,
                                     const JobHandle& dependsOn)
{
    return _queue->Schedule(length, batchSize, std::move(work), dependsOn);
}

void JobSystem::ScheduleBatchedJobs()
{
    _queue->Flush();
}

int JobSystem::JobWorkerCount() const
{
    return _queue->WorkerCount();
}

void JobSystem::SetJobWorkerCount(int count)
{
    _queue->SetWorkerCount(std::clamp(count, 0, JobWorkerMaximumCount()));
}

int JobSystem::JobWorkerMaximumCount()
{
    // TBB's view of the hardware respects the process's affinity mask.
    return std::max(0, tbb::info::default_concurrency() - 1);
}

int JobSystem::ThreadIndex()
{
    return JobQueue::CurrentThreadIndex();
}

int JobSystem::ThreadIndexCount() const
{
    // With 3 workers this gives 4, for indices 0 to 3; scratch sized by it is too small once
    // SetJobWorkerCount raises the count.
    return JobWorkerCount() + 1;
}

} // namespace Engine

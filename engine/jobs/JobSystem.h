#pragma once
// The engine's job system: single and parallel-for jobs with dependencies and deferred start, run by
// its own worker threads, which sleep while there is nothing to run. One per runtime, owned by it and
// handed to the code that schedules jobs.
// Main thread (the constructing thread) only, except ThreadIndex; job bodies run on workers, or on the
// main thread while it waits in Complete (or at the flush with 0 workers), and touch only the value
// copies and buffers they were given, which their owner releases after the job completed.

#include "engine/jobs/JobHandle.h"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace Engine
{

class JobQueue;

class JobSystem
{
public:
    // workerCount is clamped to [0, JobWorkerMaximumCount()].
    explicit JobSystem(int workerCount = JobWorkerMaximumCount());
    // Runs and waits for everything still scheduled, so no handle is left waiting for a dead system.
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // A single job: fn() runs once, after dependsOn completed. Like every scheduled job it does not
    // start before ScheduleBatchedJobs, or before a Complete that needs it.
    template <typename Fn>
    requires std::invocable<Fn&> JobHandle Schedule(Fn fn, const JobHandle& dependsOn = {})
    {
        return ScheduleBatches(
            1, 1, [fn = std::move(fn)](int, int) mutable { fn(); }, dependsOn);
    }

    // A parallel-for over [0, length): fn(index) once per index. Indices are handed out in batches of
    // minBatchSize (values below 1 count as 1); only the last batch may be smaller. fn is called from
    // several threads at once, so it must not change its own captures.
    template <typename Fn>
    requires std::invocable<const Fn&, int> JobHandle ScheduleParallelFor(int length, int minBatchSize, Fn fn,
                                                                          const JobHandle& dependsOn = {})
    {
        return ScheduleBatches(
            length, minBatchSize,
            [fn = std::move(fn)](int begin, int end)
            {
                for (int index = begin; index < end; ++index)
                    fn(index);
            },
            dependsOn);
    }

    // The same, with fn(begin, end) called once per batch [begin, end).
    template <typename Fn>
    requires std::invocable<const Fn&, int, int> JobHandle ScheduleParallelFor(int length, int minBatchSize, Fn fn,
                                                                               const JobHandle& dependsOn = {})
    {
        return ScheduleBatches(length, minBatchSize, std::function<void(int, int)>(std::move(fn)), dependsOn);
    }

    // Hands every job scheduled so far to the workers. With 0 workers the jobs run here and now.
    void ScheduleBatchedJobs();

    // Runs a job at once on the calling thread, for work that must be finished before the caller goes on.
    template <typename Fn>
    requires std::invocable<Fn&>
    static void Run(Fn&& fn) { fn(); }
    template <typename Fn>
    requires std::invocable<Fn&, int>
    static void Run(int length, Fn&& fn)
    {
        for (int index = 0; index < length; ++index)
            fn(index);
    }

    // Worker threads in use now (the main thread not counted).
    int JobWorkerCount() const;
    // Waits for all outstanding jobs, then uses count workers (clamped to [0, JobWorkerMaximumCount()]).
    // 0 workers runs every job on the main thread at the flush or at Complete.
    void SetJobWorkerCount(int count);
    // The most workers this machine supports: one fewer than its hardware threads.
    static int JobWorkerMaximumCount();

    // The running thread's index for per-thread scratch: 0 on the main thread (and any other thread
    // that is not a worker), 1..JobWorkerCount() on workers.
    static int ThreadIndex();
    // JobWorkerCount() + 1: how many per-thread scratch slots the current worker count needs.
    int ThreadIndexCount() const;

private:
    JobHandle ScheduleBatches(int length, int batchSize, std::function<void(int, int)> work,
                              const JobHandle& dependsOn);

    std::unique_ptr<JobQueue> _queue;
};

} // namespace Engine

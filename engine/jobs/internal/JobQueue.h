#pragma once
// The machinery behind JobSystem: the job graph, the queue of runnable work and the TBB worker arena.
// Internal to engine/jobs (only its .cpp files include this header). Owned by JobSystem.
// Schedule, Combine, Flush, Wait, CompleteAll and SetWorkerCount: main thread only; batches run and
// nodes finish on worker threads, or on the main thread while it waits.

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/internal/JobNode.h"

#include <tbb/concurrent_queue.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace Engine
{

class JobQueue
{
public:
    explicit JobQueue(int workerCount);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Adds a node that will not start before the next Flush and its dependency's completion.
    JobHandle Schedule(int length, int batchSize, std::function<void(int, int)> work, const JobHandle& dependsOn);
    // A node without work that finishes when every given handle has; needs no flush of its own.
    JobHandle Combine(std::span<const JobHandle> handles);
    // Releases every scheduled node to the workers; with no workers, runs them all here.
    void Flush();
    // Flushes, then helps run queued work until the node is done.
    void Wait(JobNode& node);
    // Flushes and waits for every node of this queue, then for the arena's tasks to return.
    void CompleteAll();

    int WorkerCount() const { return _workerCount; }
    void SetWorkerCount(int count);
    bool OnMainThread() const { return std::this_thread::get_id() == _mainThread; }

    static int CurrentThreadIndex();
    static JobNode* NodeOf(const JobHandle& handle) { return handle._node.get(); }

private:
    void AddDependency(const std::shared_ptr<JobNode>& node, const JobHandle& dependency);
    void Release(const std::shared_ptr<JobNode>& node);
    void MakeReady(const std::shared_ptr<JobNode>& node);
    void RunBatches(JobNode& node);
    void Finish(JobNode& node);
    bool TryRunOne();
    void RunToken();
    void Signal();
    void StartWorkers();
    void StopWorkers();

    std::thread::id _mainThread;
    int _workerCount = 0;
    std::vector<std::shared_ptr<JobNode>> _pending; // scheduled, not yet flushed; main thread only
    std::vector<std::shared_ptr<JobNode>> _flushing; // reused by Flush so it allocates nothing per frame
    // One entry per runner: a runner claims batches of its node until none are left.
    tbb::concurrent_queue<std::shared_ptr<JobNode>> _ready;
    std::atomic<int> _unfinished{0};
    // Bumped whenever work becomes runnable or a node finishes; the main thread sleeps on it.
    std::atomic<std::uint32_t> _epoch{0};
    tbb::task_arena _arena; // initialised only while there are workers
    tbb::task_group _group;
};

} // namespace Engine

#pragma once
// One node of the job graph: a batched range of work (or none, for a combined handle), the count of
// things it still waits for, and the nodes waiting for it. Internal to engine/jobs.
// Created on the main thread by JobQueue; completed on whichever thread ran its last batch.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine
{

class JobQueue;

struct JobNode
{
    // Set at creation; only used while the node is not done (the queue outlives all unfinished nodes).
    JobQueue* Queue = nullptr;

    // Called once per batch with [begin, end); empty for a combined handle. Released when the node
    // finishes, on the thread that finished it.
    std::function<void(int begin, int end)> Work;
    int Length = 0;
    int BatchSize = 1;
    int BatchCount = 0;
    std::atomic<int> NextBatch{0};
    std::atomic<int> BatchesDone{0};
    // What a batch costs, in nanoseconds, as last timed by a thread running the node (-1 until then): tells
    // the threads running it whether the batches left are worth sharing with other threads.
    std::atomic<std::int64_t> BatchNanos{-1};
    // Set once the node is in the queue of runnable nodes, where any thread may claim its batches.
    std::atomic<bool> Queued{false};
    // Workers woken to help with this node's batches so far.
    std::atomic<int> Helpers{0};

    // Unfinished dependencies, plus one held until the node is flushed to the workers.
    std::atomic<int> WaitCount{1};

    std::mutex DependentsMutex;
    std::vector<std::shared_ptr<JobNode>> Dependents; // guarded by DependentsMutex; emptied on finish
    std::atomic<bool> Done{false};
};

} // namespace Engine

#pragma once
// The machinery behind JobSystem: the job graph, the queue of runnable nodes and the worker threads.
// Internal to engine/jobs (only its .cpp files include this header). Owned by JobSystem.
// Schedule, Combine, Flush, Wait, CompleteAll and SetWorkerCount: main thread only; batches run and
// nodes finish on worker threads, or on the main thread while it waits.

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/internal/JobNode.h"
#include "engine/jobs/internal/QueueMutex.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace Engine
{

// Idle workers sleep in the kernel instead of spinning, so they leave the CPU to the rest of the game.
// Hops between threads are kept few, because on a busy machine a wake-up costs tens of microseconds and
// may push the waking thread off its core:
// - a flush queues the released nodes and wakes one worker for each;
// - the thread that finishes a node runs the first dependent it releases itself, unless the main thread
//   is polling in Complete with nothing to run, which is then handed the node: it is on a core and idle;
// - a node run that way is shared (queued for every thread) only once its batches, timed as they run,
//   show that those left are worth another thread, and only workers wake workers for it, never the main
//   thread;
// - a worker polls for 100 microseconds after its last batch or a wake-up before it sleeps, so a node the
//   main thread shares, or the next flush, finds it awake.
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
    // Flushes and waits for every node of this queue.
    void CompleteAll();

    int WorkerCount() const { return _workerCount; }
    void SetWorkerCount(int count);
    bool OnMainThread() const { return std::this_thread::get_id() == _mainThread; }

    static int CurrentThreadIndex();
    static JobNode* NodeOf(const JobHandle& handle) { return handle._node.get(); }

private:
    using NodePtr = std::shared_ptr<JobNode>;

    // What the main thread is doing, for the threads that hand it work or wake it.
    enum MainState : int
    {
        MainBusy,    // not in Wait or CompleteAll
        MainHelping, // waiting, and running batches
        MainPolling, // waiting, with nothing to run: polling for work
        MainAsleep,  // waiting, asleep on _epoch
    };

    void AddDependency(const NodePtr& node, const JobHandle& dependency);
    // Drops one thing the node waits for; the last one makes it ready (keep: see MakeReady).
    void Release(const NodePtr& node, NodePtr* keep);
    // Hands a ready node to the polling main thread, or with keep pointing at an empty slot to the calling
    // thread to run next, or else queues it and wakes a worker.
    void MakeReady(const NodePtr& node, NodePtr* keep);
    // On a worker: gives the node to the main thread if it is polling; false when it is not.
    bool HandToMain(const NodePtr& node);
    // Runs `next` if set, else a node handed to the main thread (on it), else claims a batch from the
    // queue; false when there was nothing to run. Leaves in `next` a dependent to run now.
    bool RunSomething(NodePtr& next);
    // The first queued node with an unclaimed batch, that batch claimed; null when there is none.
    NodePtr ClaimQueued(int& batch);
    // Runs `batch` (when not negative), then claims and runs the node's batches until none are left.
    void RunBatches(const NodePtr& node, int batch, NodePtr* keep);
    // After a batch: shares the node and wakes workers for it when its unclaimed batches are worth it;
    // false when they are not (yet).
    bool ShareIfWorth(const NodePtr& node);
    void Finish(JobNode& node, NodePtr* keep);
    // Queues the node for every thread (once); with wake, wakes a sleeping worker for it.
    void Enqueue(const NodePtr& node, bool wake);
    void PopQueued(); // _mutex held
    void WakeWorkers(int count);
    void SignalMain();
    // Main thread, in Wait and CompleteAll: polls for a while, then sleeps until a node finishes or becomes
    // runnable, unless `stillWaiting` turned false.
    template <typename Predicate> void PauseMain(Predicate stillWaiting);
    // Main thread, leaving Wait or CompleteAll: what it was handed or kept but will not run goes to the
    // workers.
    void LeaveWait(NodePtr& next);
    void WorkerLoop(int threadIndex);
    // Worker, after running something or waking: polls the queue a moment; true when work came.
    bool Linger();
    void StartWorkers();
    void StopWorkers();

    std::thread::id _mainThread;
    int _workerCount = 0;
    std::vector<NodePtr> _pending;  // scheduled, not yet flushed; main thread only
    std::vector<NodePtr> _flushing; // reused by Flush so it allocates nothing per frame
    std::atomic<int> _unfinished{0};

    Detail::QueueMutex _mutex; // guards _ready and _forMain, and reads of _mainState that decide a hand-over
    // Runnable nodes; a node stays queued until its last batch is claimed (or a claimer finds none left).
    std::deque<NodePtr> _ready;
    std::atomic<int> _queued{0}; // _ready's length, for polling without the lock
    // Nodes handed to the polling main thread; only it takes them, or they move to _ready when it leaves.
    std::vector<NodePtr> _forMain;
    std::atomic<int> _forMainCount{0};
    // Idle workers sleep on _workerWake; a wake-up bumps it. _sleepers counts those asleep or about to be.
    std::atomic<std::uint32_t> _workerWake{0};
    std::atomic<int> _sleepers{0};
    std::atomic<int> _lingering{0}; // workers polling in Linger, which need no wake-up
    std::atomic<bool> _stopping{false};
    std::vector<std::thread> _workers; // started at the first flush that has any, so idle systems cost nothing

    std::atomic<int> _mainState{MainBusy};
    // Bumped whenever work becomes runnable or a node finishes; the main thread sleeps on it.
    std::atomic<std::uint32_t> _epoch{0};
};

} // namespace Engine

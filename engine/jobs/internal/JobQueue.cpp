#include "engine/jobs/internal/JobQueue.h"

#include "engine/core/Log.h"
#include "engine/core/Sanitizers.h"
#include "engine/core/error/Assert.h"
#include "engine/jobs/internal/ThreadWait.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace Engine
{

using Detail::CpuRelax;
using Detail::SleepOn;
using Detail::WakeOn;

namespace
{
// 0 on the main thread and on any thread that is not one of our workers.
thread_local int tThreadIndex = 0;

// A sleeping worker takes tens of microseconds to wake, more on a busy machine: a node whose batches left
// would take less than this on one thread is finished by the threads already on it.
constexpr std::int64_t c_worthWakingNanos = 50'000;
// How long a thread times a node's batches before it judges what one costs: a single batch may have met
// cold caches.
constexpr std::int64_t c_sampleNanos = 5'000;
// How long a waiting main thread polls before it sleeps: the work it waits for is usually a few
// microseconds from done, and a sleeping main thread needs a scheduler wake-up of its own to come back.
constexpr auto c_mainPoll = std::chrono::microseconds(100);
// How long a worker that was woken or just ran something polls before it sleeps: the node a waiting main
// thread shares next, or the first job of the next flush, is often that close, and a worker that is awake
// for it spares the main thread a wake-up (and can invite helpers itself).
constexpr auto c_workerLinger = std::chrono::microseconds(100);
// The most workers one thread wakes for a node at a time: the waker pays inside its system call for each
// thread it wakes, and those it woke invite the rest. Fewer (two were tried) leave a big node to ramp up
// over several wake-up hops while most of the machine sleeps.
constexpr std::int64_t c_wakeAtOnce = 8;

// A frame schedules the same few jobs again and again, so their nodes come from a free list of blocks
// instead of the heap. A node goes on whichever thread drops the last handle on it, which may be after
// its queue (or, for a handle kept in a static, the program) is gone: the list is shared by every queue
// and never destroyed. Under AddressSanitizer every node is its own allocation, so a use after release
// is still caught.
class NodeBlocks
{
public:
    void* Take(std::size_t bytes)
    {
        {
            std::lock_guard lock(_mutex);
            if (!_free.empty())
            {
                void* block = _free.back();
                _free.pop_back();
                return block;
            }
        }
        return ::operator new(bytes);
    }
    void Give(void* block)
    {
        std::lock_guard lock(_mutex);
        _free.push_back(block);
    }

private:
    std::mutex _mutex;
    std::vector<void*> _free;
};

template <typename T> struct NodeAllocator
{
    using value_type = T;
    NodeAllocator() = default;
    template <typename U> NodeAllocator(const NodeAllocator<U>&) {}

    static NodeBlocks& Blocks()
    {
        static auto* blocks = new NodeBlocks();
        return *blocks;
    }
    T* allocate(std::size_t count)
    {
#if !BIRDTOWN_ADDRESS_SANITIZER
        if (count == 1)
            return static_cast<T*>(Blocks().Take(sizeof(T)));
#endif
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count)
    {
#if !BIRDTOWN_ADDRESS_SANITIZER
        if (count == 1)
        {
            Blocks().Give(block);
            return;
        }
#endif
        std::allocator<T>().deallocate(block, count);
    }
    template <typename U> bool operator==(const NodeAllocator<U>&) const
    {
        return true;
    }
};

std::shared_ptr<JobNode> MakeNode()
{
    return std::allocate_shared<JobNode>(NodeAllocator<JobNode>());
}

std::int64_t NanosSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

JobQueue::JobQueue(int workerCount) : _mainThread(std::this_thread::get_id()), _workerCount(workerCount) {}

JobQueue::~JobQueue()
{
    // Nodes still referenced by handles must all be done before the queue goes, so a later
    // Complete on such a handle never reaches a dead queue.
    CompleteAll();
    StopWorkers();
}

int JobQueue::CurrentThreadIndex()
{
    return tThreadIndex;
}

JobHandle JobQueue::Schedule(int length, int batchSize, std::function<void(int, int)> work, const JobHandle& dependsOn)
{
    BIRDTOWN_ASSERT(OnMainThread(), "Schedule jobs on the main thread: a job that makes more work hands it back "
                                    "through the main-thread dispatcher");
    if (length < 0)
    {
        Log::Error("[JobSystem] Parallel-for over a negative length {}; running it over 0 indices", length);
        length = 0;
    }
    batchSize = std::max(1, batchSize);

    auto node = MakeNode();
    node->Queue = this;
    node->Work = std::move(work);
    node->Length = length;
    node->BatchSize = batchSize;
    node->BatchCount = length == 0 ? 0 : (length - 1) / batchSize + 1;
    AddDependency(node, dependsOn);
    _unfinished.fetch_add(1, std::memory_order_relaxed);
    _pending.push_back(node);
    return JobHandle(std::move(node));
}

JobHandle JobQueue::Combine(std::span<const JobHandle> handles)
{
    BIRDTOWN_ASSERT(OnMainThread(), "Combine handles on the main thread");
    auto node = MakeNode();
    node->Queue = this;
    for (const JobHandle& handle : handles)
        AddDependency(node, handle);
    // Only the creation hold is left: everything was empty or had already run.
    if (node->WaitCount.load(std::memory_order_acquire) == 1)
        return JobHandle();
    _unfinished.fetch_add(1, std::memory_order_relaxed);
    Release(node, nullptr);
    return JobHandle(std::move(node));
}

void JobQueue::AddDependency(const NodePtr& node, const JobHandle& dependency)
{
    JobNode* other = dependency._node.get();
    if (other == nullptr)
        return;
    BIRDTOWN_ASSERT(other->Done.load() || other->Queue == this,
                    "A job depends on an unfinished job of another job system: schedule both on the same one");
    std::lock_guard lock(other->DependentsMutex);
    // Finish sets Done under this lock, so a dependency either is done or will release us.
    if (other->Done.load(std::memory_order_acquire))
        return;
    other->Dependents.push_back(node);
    node->WaitCount.fetch_add(1, std::memory_order_relaxed);
}

void JobQueue::Flush()
{
    BIRDTOWN_ASSERT(OnMainThread(), "Flush on the main thread: workers never release scheduled jobs");
    if (!_pending.empty())
    {
        if (_workerCount > 0 && _workers.empty())
            StartWorkers();
        _flushing.swap(_pending);
        // In scheduling order, so a job is released before the jobs that depend on it. The main thread
        // keeps nothing for itself here: it has its frame to go on with.
        for (const NodePtr& node : _flushing)
            Release(node, nullptr);
        _flushing.clear();
    }
    if (_workerCount == 0)
    {
        NodePtr next;
        while (RunSomething(next))
        {
        }
    }
}

void JobQueue::Release(const NodePtr& node, NodePtr* keep)
{
    const int waited = node->WaitCount.fetch_sub(1, std::memory_order_acq_rel);
    BIRDTOWN_ASSERT(waited >= 1, "A job node was released more often than it waits: a dependency finished twice");
    if (waited == 1)
        MakeReady(node, keep);
}

void JobQueue::MakeReady(const NodePtr& node, NodePtr* keep)
{
    BIRDTOWN_ASSERT(node->WaitCount.load(std::memory_order_relaxed) == 0 && !node->Done.load(std::memory_order_relaxed),
                    "A job node became ready while it still waits for something, or after it finished");
    if (node->BatchCount == 0)
    {
        Finish(*node, keep);
        return;
    }
    if (tThreadIndex != 0 && HandToMain(node))
        return;
    if (keep != nullptr && *keep == nullptr)
    {
        // Not queued yet: the caller runs it next, and shares it once a batch has shown that it pays.
        *keep = node;
        return;
    }
    Enqueue(node, true);
}

bool JobQueue::HandToMain(const NodePtr& node)
{
    if (_mainState.load(std::memory_order_relaxed) != MainPolling)
        return false;
    {
        // Decided under the lock that LeaveWait and PauseMain hold when the main thread stops polling, so
        // a node handed over is always seen by it.
        std::lock_guard lock(_mutex);
        if (_mainState.load(std::memory_order_seq_cst) != MainPolling)
            return false;
        _forMain.push_back(node);
        _forMainCount.store(static_cast<int>(_forMain.size()), std::memory_order_release);
    }
    return true;
}

bool JobQueue::RunSomething(NodePtr& next)
{
    NodePtr node;
    int batch = -1;
    if (next != nullptr)
    {
        node = std::move(next);
        next = nullptr;
    }
    else if (tThreadIndex == 0 && _forMainCount.load(std::memory_order_acquire) > 0)
    {
        std::lock_guard lock(_mutex);
        if (!_forMain.empty())
        {
            node = std::move(_forMain.front());
            _forMain.erase(_forMain.begin());
            _forMainCount.store(static_cast<int>(_forMain.size()), std::memory_order_relaxed);
        }
    }
    if (node == nullptr)
    {
        node = ClaimQueued(batch);
        if (node == nullptr)
            return false;
    }
    RunBatches(node, batch, &next);
    return true;
}

JobQueue::NodePtr JobQueue::ClaimQueued(int& batch)
{
    std::lock_guard lock(_mutex);
    while (!_ready.empty())
    {
        JobNode& front = *_ready.front();
        batch = front.NextBatch.fetch_add(1, std::memory_order_relaxed);
        if (batch < front.BatchCount)
        {
            NodePtr node = _ready.front();
            if (batch + 1 >= node->BatchCount)
                PopQueued();
            return node;
        }
        // Every batch was claimed by threads that took it from elsewhere (the node was also kept).
        PopQueued();
    }
    return nullptr;
}

void JobQueue::RunBatches(const NodePtr& nodePtr, int batch, NodePtr* keep)
{
    JobNode& node = *nodePtr;
    if (batch < 0)
        batch = node.NextBatch.fetch_add(1, std::memory_order_relaxed);
    // Whether to share is judged on what a batch costs, timed here over at least c_sampleNanos (looking at
    // the clock after 1, 2, 4, ... batches, so batches that grow dearer are seen too) or by another thread,
    // until the node is shared.
    bool settled = _workerCount == 0 || node.BatchCount == 1;
    const auto started = settled ? std::chrono::steady_clock::time_point() : std::chrono::steady_clock::now();
    int ran = 0;
    int nextLook = 1;
    while (batch < node.BatchCount)
    {
        const int begin = batch * node.BatchSize;
        const int end =
            static_cast<int>(std::min<long long>(node.Length, static_cast<long long>(begin) + node.BatchSize));
        try
        {
            node.Work(begin, end);
        }
        catch (const std::exception& error)
        {
            Log::Error("[JobSystem] A job failed on indices {}-{}: {}", begin, end, error.what());
        }
        catch (...)
        {
            Log::Error("[JobSystem] A job failed on indices {}-{} with an unknown exception", begin, end);
        }
        if (node.BatchesDone.fetch_add(1, std::memory_order_acq_rel) + 1 == node.BatchCount)
        {
            Finish(node, keep);
            return;
        }
        if (!settled)
        {
            ++ran;
            bool look = ran == 1 && node.BatchNanos.load(std::memory_order_relaxed) >= 0;
            if (ran == nextLook)
            {
                nextLook *= 2;
                const std::int64_t elapsed = NanosSince(started);
                if (elapsed >= c_sampleNanos)
                {
                    node.BatchNanos.store(elapsed / ran, std::memory_order_relaxed);
                    look = true;
                }
            }
            if (look)
                settled = ShareIfWorth(nodePtr);
        }
        batch = node.NextBatch.fetch_add(1, std::memory_order_relaxed);
    }
}

bool JobQueue::ShareIfWorth(const NodePtr& nodePtr)
{
    JobNode& node = *nodePtr;
    const std::int64_t batchNanos = node.BatchNanos.load(std::memory_order_relaxed);
    const std::int64_t left = node.BatchCount - node.NextBatch.load(std::memory_order_relaxed);
    if (left < 2)
        return true; // nothing left to share
    // As many threads as would each find enough of the batches left to pay for reaching them.
    const std::int64_t worth =
        batchNanos >= c_worthWakingNanos ? left : std::min(left, left * batchNanos / c_worthWakingNanos);
    if (worth < 2)
        return false;
    if (!node.Queued.load(std::memory_order_relaxed))
        Enqueue(nodePtr, false);
    // Never the main thread: a wake-up costs it a system call on the frame's critical path, and the woken
    // worker may land on its core and push it off. Workers that take the node, lingering ones among them,
    // invite the others.
    if (tThreadIndex == 0)
        return true;
    const std::int64_t have = 1 + node.Helpers.load(std::memory_order_relaxed);
    const int count = static_cast<int>(std::min<std::int64_t>(
        {worth - have, c_wakeAtOnce, static_cast<std::int64_t>(_sleepers.load(std::memory_order_relaxed))}));
    if (count > 0)
    {
        node.Helpers.fetch_add(count, std::memory_order_relaxed);
        WakeWorkers(count);
    }
    return true;
}

void JobQueue::Finish(JobNode& node, NodePtr* keep)
{
    BIRDTOWN_ASSERT(!node.Done.load(std::memory_order_relaxed) && node.BatchesDone.load() == node.BatchCount,
                    "A job node finished twice or before its last batch: its batch counts disagree");
    // Every batch has returned, so nobody calls Work again; drop the job's captures now.
    node.Work = nullptr;
    std::vector<NodePtr> dependents;
    {
        std::lock_guard lock(node.DependentsMutex);
        node.Done.store(true, std::memory_order_release);
        dependents.swap(node.Dependents);
    }
    for (const NodePtr& dependent : dependents)
        dependent->Queue->Release(dependent, dependent->Queue == this ? keep : nullptr);
    _unfinished.fetch_sub(1, std::memory_order_acq_rel);
    SignalMain();
}

void JobQueue::Enqueue(const NodePtr& node, bool wake)
{
    if (!node->Queued.exchange(true, std::memory_order_acq_rel))
    {
        std::lock_guard lock(_mutex);
        _ready.push_back(node);
        _queued.store(static_cast<int>(_ready.size()), std::memory_order_seq_cst);
    }
    // A lingering worker will see it: it looks at _queued again before it sleeps.
    if (wake && _lingering.load(std::memory_order_seq_cst) == 0)
        WakeWorkers(1);
    SignalMain();
}

void JobQueue::PopQueued()
{
    _ready.pop_front();
    _queued.store(static_cast<int>(_ready.size()), std::memory_order_relaxed);
}

void JobQueue::WakeWorkers(int count)
{
    // Against WorkerLoop, which counts itself a sleeper before it looks at _queued: either it sees what
    // the caller queued, or the caller sees it and bumps the word it is about to sleep on.
    count = std::min(count, _sleepers.load(std::memory_order_seq_cst));
    if (count <= 0)
        return;
    _workerWake.fetch_add(1, std::memory_order_seq_cst);
    WakeOn(_workerWake, count);
}

void JobQueue::SignalMain()
{
    _epoch.fetch_add(1, std::memory_order_seq_cst);
    if (_mainState.load(std::memory_order_seq_cst) == MainAsleep)
        WakeOn(_epoch, 1);
}

template <typename Predicate> void JobQueue::PauseMain(Predicate stillWaiting)
{
    // Polling: workers hand this thread what they release (see HandToMain) while it has nothing to run.
    _mainState.store(MainPolling, std::memory_order_seq_cst);
    const auto pollUntil = std::chrono::steady_clock::now() + c_mainPoll;
    do
    {
        for (int i = 0; i < 32; ++i)
        {
            if (_forMainCount.load(std::memory_order_relaxed) > 0 || _queued.load(std::memory_order_relaxed) > 0 ||
                !stillWaiting())
            {
                _mainState.store(MainHelping, std::memory_order_relaxed);
                return;
            }
            CpuRelax();
        }
    } while (std::chrono::steady_clock::now() < pollUntil);

    // Long enough: workers keep what they release from now on, and this thread sleeps until a node
    // finishes or is queued. A signal after `seen` either is seen below or changes the word slept on.
    const std::uint32_t seen = _epoch.load(std::memory_order_seq_cst);
    bool runnable = false;
    {
        std::lock_guard lock(_mutex);
        _mainState.store(MainAsleep, std::memory_order_seq_cst);
        runnable = !_forMain.empty() || !_ready.empty();
    }
    if (!runnable && stillWaiting())
        SleepOn(_epoch, seen);
    _mainState.store(MainHelping, std::memory_order_seq_cst);
}

void JobQueue::LeaveWait(NodePtr& next)
{
    {
        std::lock_guard lock(_mutex);
        _mainState.store(MainBusy, std::memory_order_seq_cst);
        for (NodePtr& node : _forMain)
            if (!node->Queued.exchange(true, std::memory_order_acq_rel))
                _ready.push_back(std::move(node));
        _forMain.clear();
        _forMainCount.store(0, std::memory_order_relaxed);
        if (next != nullptr && !next->Queued.exchange(true, std::memory_order_acq_rel))
            _ready.push_back(next);
        _queued.store(static_cast<int>(_ready.size()), std::memory_order_seq_cst);
    }
    next = nullptr;
    // What is queued now may have been left to this thread: make sure workers look.
    const int queued = _queued.load(std::memory_order_relaxed);
    if (queued > 0)
        WakeWorkers(queued);
}

void JobQueue::Wait(JobNode& node)
{
    BIRDTOWN_ASSERT(OnMainThread(),
                    "Complete a job on the main thread: a job waiting for another one can deadlock the workers");
    if (node.Done.load(std::memory_order_acquire))
        return;
    Flush();
    if (_workerCount == 0)
    {
        // Everything runnable has run at the flush; only a node of another job system can be left.
        if (!node.Done.load(std::memory_order_acquire))
            Log::Error("[JobSystem] Complete waits for a job that no thread of this job system can run");
        return;
    }
    _mainState.store(MainHelping, std::memory_order_seq_cst);
    NodePtr next;
    while (!node.Done.load(std::memory_order_acquire))
        if (!RunSomething(next))
            PauseMain([&node] { return !node.Done.load(std::memory_order_acquire); });
    LeaveWait(next);
}

void JobQueue::CompleteAll()
{
    BIRDTOWN_ASSERT(OnMainThread(), "Complete all jobs on the main thread");
    Flush();
    if (_workerCount == 0)
        return;
    _mainState.store(MainHelping, std::memory_order_seq_cst);
    NodePtr next;
    while (_unfinished.load(std::memory_order_acquire) > 0)
        if (!RunSomething(next))
            PauseMain([this] { return _unfinished.load(std::memory_order_acquire) > 0; });
    LeaveWait(next);
}

void JobQueue::SetWorkerCount(int count)
{
    BIRDTOWN_ASSERT(OnMainThread(), "Change the worker count on the main thread, between frames");
    if (count == _workerCount)
        return;
    CompleteAll();
    StopWorkers();
    _workerCount = count;
}

void JobQueue::WorkerLoop(int threadIndex)
{
    tThreadIndex = threadIndex;
#if defined(__linux__)
    // Named for profilers and debuggers; Linux allows 15 characters.
    const std::string name = "job-worker-" + std::to_string(threadIndex);
    pthread_setname_np(pthread_self(), name.c_str());
#endif
    NodePtr next;
    bool worked = false;
    // Stopping comes only after every node finished, so nothing is left behind.
    while (!_stopping.load(std::memory_order_acquire))
    {
        if (RunSomething(next))
        {
            worked = true;
            continue;
        }
        if (worked)
        {
            worked = false;
            if (Linger())
                continue;
        }
        const std::uint32_t seen = _workerWake.load(std::memory_order_seq_cst);
        _sleepers.fetch_add(1, std::memory_order_seq_cst);
        if (_queued.load(std::memory_order_seq_cst) == 0 && !_stopping.load(std::memory_order_seq_cst))
        {
            SleepOn(_workerWake, seen);
            worked = true; // woken for work that someone else may have taken first
        }
        _sleepers.fetch_sub(1, std::memory_order_seq_cst);
    }
}

bool JobQueue::Linger()
{
    _lingering.fetch_add(1, std::memory_order_seq_cst);
    bool found = false;
    const auto until = std::chrono::steady_clock::now() + c_workerLinger;
    while (!found && std::chrono::steady_clock::now() < until && !_stopping.load(std::memory_order_relaxed))
        for (int i = 0; i < 32 && !found; ++i)
        {
            found = _queued.load(std::memory_order_relaxed) > 0;
            CpuRelax();
        }
    _lingering.fetch_sub(1, std::memory_order_seq_cst);
    return found;
}

void JobQueue::StartWorkers()
{
    _workers.reserve(static_cast<size_t>(_workerCount));
    try
    {
        for (int i = 1; i <= _workerCount; ++i)
            _workers.emplace_back([this, i] { WorkerLoop(i); });
    }
    catch (const std::system_error& error)
    {
        Log::Error("[JobSystem] Started {} of {} job workers: {}", _workers.size(), _workerCount, error.what());
        _workerCount = static_cast<int>(_workers.size());
    }
}

void JobQueue::StopWorkers()
{
    _stopping.store(true, std::memory_order_seq_cst);
    _workerWake.fetch_add(1, std::memory_order_seq_cst);
    WakeOn(_workerWake, INT_MAX);
    for (std::thread& worker : _workers)
        worker.join();
    _workers.clear();
    _stopping.store(false, std::memory_order_relaxed);
}

} // namespace Engine

#include "engine/jobs/internal/JobQueue.h"

#include "engine/core/Log.h"

#include <tbb/info.h>

#include <algorithm>
#include <cassert>
#include <exception>

namespace Engine
{

namespace
{
// 0 on the main thread and on any thread that is not one of our workers.
thread_local int tThreadIndex = 0;
} // namespace

JobQueue::JobQueue(int workerCount) : _mainThread(std::this_thread::get_id()), _workerCount(workerCount)
{
    StartWorkers();
}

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
    assert(OnMainThread());
    if (length < 0)
    {
        Log::Error("[JobSystem] Parallel-for over a negative length {}; running it over 0 indices", length);
        length = 0;
    }
    batchSize = std::max(1, batchSize);

    auto node = std::make_shared<JobNode>();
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
    assert(OnMainThread());
    auto node = std::make_shared<JobNode>();
    node->Queue = this;
    for (const JobHandle& handle : handles)
        AddDependency(node, handle);
    // Only the creation hold is left: everything was empty or had already run.
    if (node->WaitCount.load(std::memory_order_acquire) == 1)
        return JobHandle();
    _unfinished.fetch_add(1, std::memory_order_relaxed);
    Release(node);
    return JobHandle(std::move(node));
}

void JobQueue::AddDependency(const std::shared_ptr<JobNode>& node, const JobHandle& dependency)
{
    JobNode* other = dependency._node.get();
    if (other == nullptr)
        return;
    assert(other->Done.load() || other->Queue == this);
    std::lock_guard lock(other->DependentsMutex);
    // Finish sets Done under this lock, so a dependency either is done or will release us.
    if (other->Done.load(std::memory_order_acquire))
        return;
    other->Dependents.push_back(node);
    node->WaitCount.fetch_add(1, std::memory_order_relaxed);
}

void JobQueue::Flush()
{
    assert(OnMainThread());
    _flushing.swap(_pending);
    // In scheduling order, so a job is released before the jobs that depend on it.
    for (const std::shared_ptr<JobNode>& node : _flushing)
        Release(node);
    _flushing.clear();
    if (_workerCount == 0)
        while (TryRunOne())
        {
        }
}

void JobQueue::Release(const std::shared_ptr<JobNode>& node)
{
    if (node->WaitCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        MakeReady(node);
}

void JobQueue::MakeReady(const std::shared_ptr<JobNode>& node)
{
    if (node->BatchCount == 0)
    {
        Finish(*node);
        return;
    }
    // One runner per thread that could take part (the workers and a waiting main thread), never more
    // than there are batches; runners share the batches through the node's counter.
    const int runners = std::min(node->BatchCount, _workerCount + 1);
    for (int i = 0; i < runners; ++i)
    {
        _ready.push(node);
        if (_workerCount > 0)
            _arena.execute([this] { _group.run([this] { RunToken(); }); });
    }
    Signal();
}

void JobQueue::RunToken()
{
    const int previous = tThreadIndex;
    // Worker slots of an arena with one reserved main slot are 1..workers; the main thread, when it
    // drains the group at shutdown, sits in slot 0.
    tThreadIndex = std::max(0, tbb::this_task_arena::current_thread_index());
    TryRunOne();
    tThreadIndex = previous;
}

bool JobQueue::TryRunOne()
{
    std::shared_ptr<JobNode> node;
    if (!_ready.try_pop(node))
        return false;
    RunBatches(*node);
    return true;
}

void JobQueue::RunBatches(JobNode& node)
{
    for (;;)
    {
        const int batch = node.NextBatch.fetch_add(1, std::memory_order_relaxed);
        if (batch >= node.BatchCount)
            return;
        const int begin = batch * node.BatchSize;
        const int end = static_cast<int>(std::min<long long>(node.Length, static_cast<long long>(begin) + node.BatchSize));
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
            Finish(node);
            return;
        }
    }
}

void JobQueue::Finish(JobNode& node)
{
    // Every batch has returned, so nobody calls Work again; drop the job's captures now.
    node.Work = nullptr;
    std::vector<std::shared_ptr<JobNode>> dependents;
    {
        std::lock_guard lock(node.DependentsMutex);
        node.Done.store(true, std::memory_order_release);
        dependents.swap(node.Dependents);
    }
    for (const std::shared_ptr<JobNode>& dependent : dependents)
        dependent->Queue->Release(dependent);
    _unfinished.fetch_sub(1, std::memory_order_acq_rel);
    Signal();
}

void JobQueue::Signal()
{
    _epoch.fetch_add(1, std::memory_order_release);
    _epoch.notify_all();
}

void JobQueue::Wait(JobNode& node)
{
    assert(OnMainThread());
    if (node.Done.load(std::memory_order_acquire))
        return;
    Flush();
    while (!node.Done.load(std::memory_order_acquire))
    {
        const std::uint32_t seen = _epoch.load(std::memory_order_acquire);
        if (TryRunOne())
            continue;
        if (node.Done.load(std::memory_order_acquire))
            break;
        if (_workerCount == 0)
        {
            // Everything runnable has run here; only a node of another job system can be left.
            Log::Error("[JobSystem] Complete waits for a job that no thread of this job system can run");
            return;
        }
        _epoch.wait(seen, std::memory_order_acquire);
    }
}

void JobQueue::CompleteAll()
{
    assert(OnMainThread());
    Flush();
    while (_unfinished.load(std::memory_order_acquire) > 0)
    {
        const std::uint32_t seen = _epoch.load(std::memory_order_acquire);
        if (TryRunOne())
            continue;
        if (_unfinished.load(std::memory_order_acquire) == 0 || _workerCount == 0)
            break;
        _epoch.wait(seen, std::memory_order_acquire);
    }
    // Tokens whose runner the main thread took still sit in the arena; let them all return.
    if (_workerCount > 0)
        _arena.execute([this] { _group.wait(); });
}

void JobQueue::SetWorkerCount(int count)
{
    assert(OnMainThread());
    if (count == _workerCount)
        return;
    CompleteAll();
    StopWorkers();
    _workerCount = count;
    StartWorkers();
}

void JobQueue::StartWorkers()
{
    if (_workerCount > 0)
        _arena.initialize(_workerCount + 1, 1);
}

void JobQueue::StopWorkers()
{
    if (_arena.is_active())
        _arena.terminate();
}

} // namespace Engine

#pragma once
// A reference to scheduled work: wait for it, poll it, or combine several into one.
// Copies refer to the same work. An empty (default) handle stands for no work and is always completed.
// Complete, CompleteAll and CombineDependencies: main thread only. IsCompleted: any thread.

#include <concepts>
#include <memory>
#include <span>

namespace Engine
{

struct JobNode;
class JobQueue;

class JobHandle
{
public:
    JobHandle() = default;

    // Waits until the work and everything it depends on has run. Hands any scheduled but not yet
    // flushed jobs to the workers first, so waiting never deadlocks; the calling thread helps run
    // queued work while it waits. After it returns, everything the job wrote is visible here.
    void Complete() const;
    // True when the work has run (no wait, no flush). A job that was never flushed reads false.
    bool IsCompleted() const;

    // One handle that completes when all the given ones have. Empty or completed handles are
    // skipped; when nothing is left to wait for, the result is an empty handle.
    static JobHandle CombineDependencies(std::span<const JobHandle> handles);
    template <typename... Rest>
    requires(std::same_as<Rest, JobHandle>&&...) static JobHandle
        CombineDependencies(const JobHandle& a, const JobHandle& b, const Rest&... rest)
    {
        const JobHandle all[] = {a, b, rest...};
        return CombineDependencies(std::span<const JobHandle>(all));
    }

    // Completes every handle of the list (one flush, then one wait per handle).
    static void CompleteAll(std::span<const JobHandle> handles);

private:
    friend class JobQueue;
    explicit JobHandle(std::shared_ptr<JobNode> node);

    std::shared_ptr<JobNode> _node;
};

} // namespace Engine

#pragma once
// A queue of work for the main thread. Any thread may Post; the frame loop drains the queue
// once per frame, before the physics steps, so results of worker threads, plugin callbacks and
// task continuations reach game code on the main thread. Work that throws is logged and the rest of
// the drain still runs.

#include <functional>
#include <mutex>
#include <vector>

namespace Engine
{

class MainThreadDispatcher
{
public:
    // Thread-safe.
    void Post(std::function<void()> work);
    // Main thread: runs what was posted before this call; work posted meanwhile waits a frame.
    void Drain();
    // Thread-safe.
    size_t PendingCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _running;
};

} // namespace Engine

#pragma once
// The main thread of one runtime as tasks see it. A task awaited on a thread that has a
// current context resumes on that context's thread: inline when the awaited work completes
// there, otherwise posted to the runtime's MainThreadDispatcher and run in its next drain.
// The runtime's AsyncScheduler makes its context current on the main thread and detaches it at
// shutdown; posts after that are refused. Held by shared pointer; Post and IsMainThread are
// thread-safe.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine
{

class MainThreadDispatcher;

class TaskContext
{
public:
    // The calling thread becomes this context's main thread.
    explicit TaskContext(MainThreadDispatcher& dispatcher);

    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    // Queues work for the main thread's next drain; false after Detach.
    bool Post(std::function<void()> work);
    // Runs `work` now when on the main thread, else posts it; false when it could not be posted.
    bool RunOrPost(std::function<void()> work);
    void Detach();
    bool IsDetached() const;

    // The context of the calling thread, or null when it has none (worker threads).
    static std::shared_ptr<TaskContext> Current();
    // Makes `context` current on the calling thread; returns the one it replaces.
    static std::weak_ptr<TaskContext> SetCurrent(std::weak_ptr<TaskContext> context);

private:
    std::thread::id _mainThread;
    mutable std::mutex _mutex;
    MainThreadDispatcher* _dispatcher;
};

} // namespace Engine

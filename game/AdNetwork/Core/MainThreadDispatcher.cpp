/*
 * Holds one process-wide queue of actions, filled from different threads and emptied on the main
 * thread. The lock, the queue and the registered instance are function-local statics, so posting
 * works before a dispatcher exists, and waiting actions outlive one that is destroyed. Building a
 * dispatcher only adds the triggers that call Drain.
 */
#include "AdNetwork/Core/MainThreadDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/error/Exception.h"

#include <atomic>

namespace Zandori::AdService::Core
{

namespace
{

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> queue;
    return queue;
}

// Atomic because posting threads read it through IsInitialized while a dispatcher is being built
// or destroyed elsewhere.
std::atomic<MainThreadDispatcher*>& Registered()
{
    static std::atomic<MainThreadDispatcher*> instance{nullptr};
    return instance;
}

} // namespace

MainThreadDispatcher::MainThreadDispatcher(Engine::Runtime& runtime) : _runtime(runtime)
{
    _drainStep = _runtime.Loop().AddStep(
        Engine::FrameStage::Input, 950000, [] { Drain(); }, "AdNetwork.MainThreadDispatcher");
    _runtime.Scenes().PersistentScene().CreateGameObject("MainThreadDispatcher").AddComponent<LifecycleHook>();
    // Registered last: if adding the step or the component throws, no pointer to a half-built
    // dispatcher stays behind.
    Registered() = this;
}

MainThreadDispatcher::~MainThreadDispatcher()
{
    _runtime.Loop().RemoveStep(_drainStep);
    // Clears the registration only if it still names this dispatcher, so one built later keeps its
    // own. On a mismatch the exchange overwrites its first argument, hence the local copy.
    MainThreadDispatcher* self = this;
    Registered().compare_exchange_strong(self, nullptr);
}

void MainThreadDispatcher::Initialize(Engine::Runtime& runtime)
{
    if (runtime.GetSubsystem<MainThreadDispatcher>() == nullptr)
        runtime.AddSubsystem(std::make_unique<MainThreadDispatcher>(runtime));
}

bool MainThreadDispatcher::IsInitialized()
{
    return Registered().load() != nullptr;
}

MainThreadDispatcher* MainThreadDispatcher::Instance()
{
    MainThreadDispatcher* instance = Registered().load();
    if (instance == nullptr)
        Engine::Log::Error("[MainThreadDispatcher] Not initialized!");
    return instance;
}

void MainThreadDispatcher::RunOnMainThread(std::function<void()> action)
{
    if (!action)
        return;
    // Without a component the action waits for one; initialising needs the main thread.
    if (!IsInitialized())
        Engine::Log::Warning("[MainThreadDispatcher] Not initialized when RunOnMainThread called - action queued");
    std::lock_guard lock(Lock());
    Queue().push_back(std::move(action));
}

void MainThreadDispatcher::Enqueue(std::function<void()> action)
{
    if (!action)
        return;
    std::lock_guard lock(Lock());
    Queue().push_back(std::move(action));
}

void MainThreadDispatcher::Drain()
{
    // Takes one action per lock and looks at the queue again after each. With A and B queued and A
    // posting C, the order is A, B, C. The loop ends only on an empty queue, so an action must not
    // repost itself unconditionally.
    while (true)
    {
        std::function<void()> action;
        {
            std::lock_guard lock(Lock());
            if (Queue().empty())
                return;
            // Removed before it runs, so an action that throws is not tried again.
            action = std::move(Queue().front());
            Queue().pop_front();
        }
        try
        {
            action();
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[{0}] Error executing action: {1}", "MainThreadDispatcher",
                               Engine::Exception::FullText(error));
        }
        catch (...)
        {
            Engine::Log::Error("[{0}] Error executing action: {1}", "MainThreadDispatcher", "Unknown exception");
        }
    }
}

void MainThreadDispatcher::LifecycleHook::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus && IsInitialized())
        Drain();
}

void MainThreadDispatcher::LifecycleHook::OnApplicationPause(bool paused)
{
    if (!paused && IsInitialized())
        Drain();
}

// Leaves out the action being run: with three queued, the first one sees 2.
size_t MainThreadDispatcher::PendingCount()
{
    std::lock_guard lock(Lock());
    return Queue().size();
}

} // namespace Zandori::AdService::Core

#pragma once
// The ad layer's queue from any thread to the main thread: the ad activity and the store launcher
// answer on threads of their own and post here; the main thread runs the actions in post order once
// per frame, and when the application is resumed or regains focus (an answer may arrive while the
// game is in the background). Actions run outside the lock, so a slow action never holds up a poster,
// and one that posts again is run in the same drain. A failing action is logged and the drain goes on.
// The queue belongs to the class; the component (one per runtime) only drives the drain.

#include "engine/core/Behaviour.h"
#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Zandori::AdService::Core
{

class MainThreadDispatcher : public Engine::IRuntimeSubsystem
{
public:
    explicit MainThreadDispatcher(Engine::Runtime& runtime);
    ~MainThreadDispatcher() override;

    // Main thread: makes the runtime's component if there is none.
    static void Initialize(Engine::Runtime& runtime);
    static bool IsInitialized();
    static MainThreadDispatcher* Instance();
    // Any thread.
    static void RunOnMainThread(std::function<void()> action);
    void Enqueue(std::function<void()> action);
    // Main thread; the frame loop calls it.
    static void Drain();
    static size_t PendingCount();

    // The persistent object's component that drains on resume and on regained focus: a subsystem
    // hears no life-cycle calls, behaviours do.
    class LifecycleHook final : public Engine::Behaviour
    {
    public:
        void OnApplicationFocus(bool hasFocus) override;
        void OnApplicationPause(bool paused) override;
    };

private:
    Engine::Runtime& _runtime;
    Engine::FrameStepHandle _drainStep;
};

} // namespace Zandori::AdService::Core

#pragma once
// One running engine: time, the frame loop, the behaviours' life cycle, routines, the
// main-thread dispatcher, loaded scenes, content assets, and the engine facilities
// (physics, rendering, audio, ...) attached as subsystems. The object model reaches the parts it
// drives through the runtime's World. The app makes one; tests make as many as they like, each
// with its own clock. Main thread only unless a member says otherwise.

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/jobs/JobSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{

class CancellationToken;
class AsyncScheduler;

// An engine facility owned by the runtime. Destroyed in reverse order of attachment.
class IRuntimeSubsystem
{
public:
    virtual ~IRuntimeSubsystem() = default;
};

struct RuntimeOptions
{
    // Content root; defaults to the source tree's content/ folder.
    std::string ContentDirectory;
    // Where the game's persistent data lives (preferences, saves, photos).
    std::string DataDirectory;
    bool Headless = true;
    // Job worker threads; -1 uses the machine's maximum.
    int JobWorkers = -1;
    // Seeds the shared random sequence and the tweens' shake seeds, so a run plays the same every time;
    // without it they start from a varying source and runs differ.
    std::optional<uint32_t> RandomSeed;
};

class Runtime
{
public:
    // Uses a SystemClock when `clock` is null; otherwise the caller keeps the clock alive.
    explicit Runtime(RuntimeOptions options = {}, const IClock* clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeOptions& Options() const { return _options; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    // Time, life cycle, routines, the dispatcher and the loaded scenes, as the object model sees them.
    World& GetWorld() { return _world; }
    FrameLoop& Loop() { return _loop; }
    BehaviourRunner& Behaviours() { return _behaviours; }
    RoutineScheduler& Routines() { return _routines; }
    MainThreadDispatcher& MainThread() { return _dispatcher; }
    SceneManager& Scenes() { return _scenes; }
    AssetDatabase& Assets() { return _assets; }
    // Worker threads for jobs; scheduling and completion are main-thread calls.
    JobSystem& Jobs() { return *_jobs; }
    // Tweens, updated in the frame's tween stage, each physics step and the late stage.
    TweenManager& Tweens() { return _tweens; }
    // The persistent data folder (RuntimeOptions::DataDirectory, else $XDG_DATA_HOME/birdtown)
    // and the preference store in it; both are made on first use, so runs that never store
    // anything never touch the disk.
    DataPaths& Data();
    PreferenceStore& Preferences();
    // Timers, the main-thread context and the exit token of asynchronous tasks.
    AsyncScheduler& Tasks() { return *_tasks; }
    // Cancelled first thing in Shutdown, while scenes and facilities still exist.
    CancellationToken ApplicationExitToken() const;

    template <typename T> T& AddSubsystem(std::unique_ptr<T> subsystem)
    {
        T& ref = *subsystem;
        _subsystemsByType[typeid(T)] = subsystem.get();
        _subsystems.push_back(std::move(subsystem));
        return ref;
    }
    template <typename T> T* GetSubsystem() const
    {
        auto it = _subsystemsByType.find(typeid(T));
        return it == _subsystemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Application focus and pause as the platform reports them.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPaused(bool paused);
    bool HasFocus() const { return _hasFocus; }

    // Asks the app to stop after the current frame.
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Tears down scenes and subsystems now; also done by the destructor.
    void Shutdown();

private:
    RuntimeOptions _options;
    std::unique_ptr<IClock> _ownedClock;
    const IClock& _clock;
    Time _time;
    MainThreadDispatcher _dispatcher;
    RoutineScheduler _routines;
    BehaviourRunner _behaviours;
    World _world;
    AssetDatabase _assets;
    SceneManager _scenes;
    FrameLoop _loop;
    std::unique_ptr<JobSystem> _jobs;
    std::unique_ptr<AsyncScheduler> _tasks;
    TweenManager _tweens;
    std::unique_ptr<DataPaths> _dataPaths;
    std::unique_ptr<PreferenceStore> _preferences;
    std::vector<std::unique_ptr<IRuntimeSubsystem>> _subsystems;
    std::unordered_map<std::type_index, IRuntimeSubsystem*> _subsystemsByType;
    bool _hasFocus = true;
    bool _quitRequested = false;
    bool _shutDown = false;
};

} // namespace Engine

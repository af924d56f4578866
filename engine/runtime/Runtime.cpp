/*
 * Builds the engine's parts in member order, hooks tween and scene work into the frame loop, and
 * tears it all down in a fixed order. The constructor registers the steps that advance tweens in
 * the fixed, normal and late stages, plus a scene step that flushes destroys and then moves
 * pending loads on. Shutdown stops tasks first and subsystems last, and the destructor runs it
 * too.
 */
#include "engine/runtime/Runtime.h"

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/runtime/ContentDirectory.h"

namespace Engine
{

namespace
{
// Fills `owned` only when the caller brings no clock. It runs in the initialiser of _clock, so
// _ownedClock must stay declared before _clock, or it would be assigned before it is constructed.
const IClock& PickClock(const IClock* clock, std::unique_ptr<IClock>& owned)
{
    if (clock != nullptr)
        return *clock;
    owned = std::make_unique<SystemClock>();
    return *owned;
}

std::string ContentRoot(const RuntimeOptions& options)
{
    return options.ContentDirectory.empty() ? BuiltInContentDirectory() : options.ContentDirectory;
}
} // namespace

// Members are built in declaration order: _options comes first because ContentRoot and the job
// count read it. _behaviours gets a reference to _world before _world is constructed, so its
// constructor must not use it.
Runtime::Runtime(RuntimeOptions options, const IClock* clock)
    : _options(std::move(options)), _clock(PickClock(clock, _ownedClock)), _time(_clock), _routines(_time),
      _behaviours(_world), _world(*this, _time, _behaviours, _routines, _dispatcher), _assets(ContentRoot(_options)),
      _scenes(_world, _assets), _loop(_world),
      _jobs(std::make_unique<JobSystem>(_options.JobWorkers < 0 ? JobSystem::JobWorkerMaximumCount()
                                                                : _options.JobWorkers)),
      _tasks(std::make_unique<AsyncScheduler>(_time, _dispatcher, _loop))
{
    // Tests presence, not value, so a seed of 0 counts as a seed.
    if (_options.RandomSeed)
    {
        Random::Seed(*_options.RandomSeed);
        _tweens.SeedShakes(*_options.RandomSeed);
    }
    // Undoes the time scale for fixed steps: a scaled step of 0.02 at scale 0.5 gives 0.04. At
    // scale 0 the step is returned unchanged, which avoids dividing by zero.
    auto unscaled = [this](float scaled)
    {
        float scale = _time.TimeScale();
        return scale > 0.0f ? scaled / scale : scaled;
    };
    _loop.AddStep(
        FrameStage::FixedStep, 1000,
        [this, unscaled]
        {
            float dt = _time.FixedDeltaTime();
            _tweens.Update(TweenUpdateType::Fixed, dt, unscaled(dt));
        },
        "Tweens.Fixed");
    _loop.AddStep(
        FrameStage::Tweens, 0,
        [this] { _tweens.Update(TweenUpdateType::Normal, _time.DeltaTime(), _time.UnscaledDeltaTime()); },
        "Tweens.Normal");
    _loop.AddStep(
        FrameStage::Late, 1000,
        [this] { _tweens.Update(TweenUpdateType::Late, _time.DeltaTime(), _time.UnscaledDeltaTime()); }, "Tweens.Late");
    _loop.AddStep(
        FrameStage::Scenes, 0,
        [this, scenes = std::vector<Scene*>()]() mutable
        {
            // The vector lives in the closure, so its storage can be reused across frames.
            // Destroys are flushed before a pending load may replace the active scene.
            _world.CopyLoadedScenes(scenes);
            for (Scene* scene : scenes)
                scene->FlushDestroys(_time.GameTimeAsDouble());
            _scenes.ProcessPendingLoads();
        },
        "Scenes");
}

Runtime::~Runtime()
{
    Shutdown();
}

void Runtime::Shutdown()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_shutDown)
        return;
    // Set before any teardown, so a nested call or the later one from the destructor returns at
    // once.
    _shutDown = true;
    // Tasks see the exit token first, so what they do on cancellation still finds their objects.
    _tasks->Shutdown();
    _scenes.Shutdown();
    _routines.StopEverything();
    _tweens.KillAll(false);
    // Facilities go in reverse order of attachment: later ones may use earlier ones.
    while (!_subsystems.empty())
    {
        IRuntimeSubsystem* last = _subsystems.back().get();
        // Type entries go before the object does, so GetSubsystem cannot return a subsystem that
        // is being destroyed.
        for (auto it = _subsystemsByType.begin(); it != _subsystemsByType.end();)
            it = it->second == last ? _subsystemsByType.erase(it) : std::next(it);
        _subsystems.pop_back();
    }
}

CancellationToken Runtime::ApplicationExitToken() const
{
    return _tasks->ApplicationExitToken();
}

DataPaths& Runtime::Data()
{
    if (!_dataPaths)
        _dataPaths = std::make_unique<DataPaths>(_options.DataDirectory);
    return *_dataPaths;
}

PreferenceStore& Runtime::Preferences()
{
    // Calling Data() creates the paths first if nobody has asked for them yet.
    if (!_preferences)
        _preferences = std::make_unique<PreferenceStore>(Data());
    return *_preferences;
}

void Runtime::SetApplicationFocus(bool hasFocus)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_hasFocus == hasFocus)
        return;
    // Updated before the broadcast, so handlers that ask HasFocus see the new state.
    _hasFocus = hasFocus;
    _behaviours.BroadcastApplicationFocus(hasFocus);
}

void Runtime::SetApplicationPaused(bool paused)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _behaviours.BroadcastApplicationPause(paused);
}

} // namespace Engine

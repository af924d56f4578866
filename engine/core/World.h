#pragma once
// The parts of one running engine that the object model drives: time, the behaviours' life cycle,
// routines, the main-thread dispatcher, the loaded scenes and the count of layer changes. The
// Runtime owns the parts and this view of them; every Scene holds it, so core code reaches what it
// needs without the runtime. Main thread only.

#include "engine/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine
{

class BehaviourRunner;
class MainThreadDispatcher;
class RoutineScheduler;
class Runtime;
class Scene;

class World
{
public:
    // Keeps references; the parts and `runtime` outlive the world.
    World(Runtime& runtime, Time& time, BehaviourRunner& behaviours, RoutineScheduler& routines,
          MainThreadDispatcher& mainThread)
        : _runtime(runtime), _time(time), _behaviours(behaviours), _routines(routines), _mainThread(mainThread)
    {
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& GetTime() const { return _time; }
    BehaviourRunner& Behaviours() const { return _behaviours; }
    RoutineScheduler& Routines() const { return _routines; }
    MainThreadDispatcher& MainThread() const { return _mainThread; }
    // The runtime that owns this world, for code above the runtime layer.
    Runtime& GetRuntime() const { return _runtime; }

    // Scenes whose objects take part in frames, in the order they were added (a copy, so a callback
    // may load or unload scenes while the caller walks it). Kept by the SceneManager.
    std::vector<Scene*> LoadedScenes() const { return _loadedScenes; }
    // The same copy into the caller's list, which keeps its room from one call to the next.
    void CopyLoadedScenes(std::vector<Scene*>& into) const { into.assign(_loadedScenes.begin(), _loadedScenes.end()); }
    // Whether the scene is one of them, without the copy.
    bool IsLoaded(const Scene& scene) const
    {
        return std::find(_loadedScenes.begin(), _loadedScenes.end(), &scene) != _loadedScenes.end();
    }
    void AddLoadedScene(Scene& scene);
    void RemoveLoadedScene(Scene& scene);

    // How many times any object's layer has changed so far: while it reads the same, no layer
    // changed anywhere, so a system that keeps copies of layers need not look at every object.
    uint64_t LayerChangeCount() const { return _layerChangeCount; }
    void CountLayerChange() { ++_layerChangeCount; }

private:
    Runtime& _runtime;
    Time& _time;
    BehaviourRunner& _behaviours;
    RoutineScheduler& _routines;
    MainThreadDispatcher& _mainThread;
    std::vector<Scene*> _loadedScenes;
    uint64_t _layerChangeCount = 0;
};

} // namespace Engine

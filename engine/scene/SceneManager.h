#pragma once
// Loads and unloads scenes from content/scenes. One scene is active at a time; a persistent
// scene holds the objects that outlive loads (the game-wide context). A load reads and checks
// the whole file before the current scene is touched, so a bad file leaves the game as it was.
// Context set-up (dependency injection) plugs in through the two hooks. Main thread only.

#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AssetDatabase;
class Scene;
class World;
class GameObject;

// Progress of an asynchronous load: 0..0.9 while reading, 1 when the scene is active.
class AsyncOperation
{
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }
    // While false, the load stops at 0.9 and waits.
    bool AllowSceneActivation = true;
    Event<AsyncOperation&> OnCompleted;

private:
    friend class SceneManager;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    std::string _error;
    std::string _sceneName;
    int _stage = 0;
};

class SceneManager
{
public:
    // Loaded scenes take part in `world`; scene files come from `assets`.
    SceneManager(World& world, AssetDatabase& assets);
    ~SceneManager();

    Scene& PersistentScene() { return *_persistent; }
    Scene* ActiveScene() const { return _active.get(); }
    std::vector<Scene*> LoadedScenes() const;
    // Whether the scene is one of LoadedScenes(), without making the list.
    bool IsLoaded(const Scene& scene) const;

    // Replaces the active scene at once. Returns false (with `error` set and logged) when the
    // file is missing or malformed; the current scene then stays.
    bool LoadScene(const std::string& name, std::string* error = nullptr);
    // The same from a document already in memory (tools and tests).
    bool LoadSceneDocument(const std::string& name, const nlohmann::json& document, std::string* error = nullptr);
    // Starts a load that completes over the next frames, at frame ends.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    bool IsLoading() const { return !_pending.empty(); }
    void ProcessPendingLoads();

    // Scene names in build order (content/scenes/BuildSettings.json), index 0 first.
    std::vector<std::string> BuildOrder() const;

    // Objects moved here survive scene loads.
    void DontDestroyOnLoad(GameObject& root);

    // After a scene's objects exist and before any of them is awake: context install and injection.
    std::function<void(Scene&)> OnObjectsCreated;
    // After Awake/OnEnable of the new scene: context initialise lists.
    std::function<void(Scene&)> OnSceneActivated;
    // Before a scene's objects are destroyed: context dispose lists.
    std::function<void(Scene&)> OnSceneUnloading;

    Event<Scene&> SceneLoaded;
    Event<const std::string&> SceneUnloaded;

    // Unloads the active scene (also done at shutdown).
    void UnloadActive();
    void Shutdown();

private:
    bool Activate(const std::string& name, std::string* error);
    bool ActivateDocument(const std::string& name, const std::string& file, const nlohmann::json& document,
                          std::string* error);

    World& _world;
    AssetDatabase& _assets;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
};

} // namespace Engine

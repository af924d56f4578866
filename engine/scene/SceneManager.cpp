/*
 * Keeps a persistent scene and at most one active scene, and registers both with the World.
 * Immediate loads, document loads and queued loads all end in ActivateDocument, which builds the
 * new scene inside an activation batch and only then unloads the old one. Queued loads advance one
 * stage per ProcessPendingLoads call, which the owner must make regularly.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SceneSerializer.h"

namespace Engine
{

SceneManager::SceneManager(World& world, AssetDatabase& assets)
    : _world(world), _assets(assets), _persistent(std::make_unique<Scene>(world, "DontDestroyOnLoad"))
{
    _world.AddLoadedScene(*_persistent);
}

SceneManager::~SceneManager()
{
    // Only unregisters the scenes, while they still exist; hooks and events do not run here but in
    // Shutdown, which should come first.
    if (_active)
        _world.RemoveLoadedScene(*_active);
    _world.RemoveLoadedScene(*_persistent);
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    return _world.LoadedScenes();
}

bool SceneManager::IsLoaded(const Scene& scene) const
{
    return _world.IsLoaded(scene);
}

void SceneManager::DontDestroyOnLoad(GameObject& root)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    root.GetScene().MoveRootTo(root, *_persistent);
}

void SceneManager::UnloadActive()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!_active)
        return;
    // Copied because the scene is already gone when SceneUnloaded passes the name on.
    std::string name = _active->GetName();
    if (OnSceneUnloading)
        OnSceneUnloading(*_active);
    _active->DestroyAll();
    _world.RemoveLoadedScene(*_active);
    _active.reset();
    SceneUnloaded.Invoke(name);
}

namespace
{
// Logs, fills the optional `error` and returns false, so a load can report and leave in one
// statement.
bool Failed(const std::string& name, const std::string& message, std::string* error)
{
    Log::Error("[SceneManager] Scene '{}' was not loaded: {}", name, message);
    if (error != nullptr)
        *error = message;
    return false;
}
} // namespace

bool SceneManager::Activate(const std::string& name, std::string* error)
{
    std::string path = "scenes/" + name;
    try
    {
        // Loading comes first because it throws when the file cannot be read; the Resolve result
        // is dereferenced only after that has succeeded.
        const nlohmann::json& document = _assets.LoadJson(path);
        return ActivateDocument(name, _assets.Resolve(path)->string(), document, error);
    }
    catch (const SerializationError& e)
    {
        return Failed(name, e.what(), error);
    }
}

bool SceneManager::ActivateDocument(const std::string& name, const std::string& file, const nlohmann::json& document,
                                    std::string* error)
{
    // Build the new scene beside the old one first: a bad file must leave the current scene alone.
    auto scene = std::make_unique<Scene>(_world, name);
    BehaviourRunner& runner = _world.Behaviours();
    // Holds back activation while objects are created, so OnObjectsCreated can inject into them
    // before they wake. Both the failure and the success path must close the batch.
    runner.BeginBatch();
    try
    {
        SceneSerializer::Instantiate(document, file, *scene, nullptr, _assets);
        if (OnObjectsCreated)
            OnObjectsCreated(*scene);
    }
    catch (const std::exception& e)
    {
        // The half-built scene is emptied before the batch closes, since closing is what activates
        // queued roots. The old scene has not been touched yet.
        scene->DestroyAll();
        runner.EndBatch({});
        return Failed(name, e.what(), error);
    }

    // From here on the load can no longer be refused. The new scene is registered and the level
    // time marked before EndBatch, so code that wakes there already finds its scene active and
    // loaded.
    UnloadActive();
    _active = std::move(scene);
    _world.AddLoadedScene(*_active);
    _world.GetTime().MarkLevelLoaded();
    // The serializer queued the roots with the open batch; closing it activates them.
    runner.EndBatch({});
    if (OnSceneActivated)
        OnSceneActivated(*_active);
    Log::Info("[SceneManager] Loaded scene '{}'", name);
    SceneLoaded.Invoke(*_active);
    return true;
}

bool SceneManager::LoadSceneDocument(const std::string& name, const nlohmann::json& document, std::string* error)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // The bracketed name takes the place of a file path in error messages: "Test" is reported as
    // "<Test>".
    return ActivateDocument(name, "<" + name + ">", document, error);
}

bool SceneManager::LoadScene(const std::string& name, std::string* error)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    return Activate(name, error);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto operation = std::make_shared<AsyncOperation>();
    operation->_sceneName = name;
    // Nothing is read yet; the queue and the caller share the operation, so the load goes on even
    // if the caller drops it.
    _pending.push_back(operation);
    return operation;
}

void SceneManager::ProcessPendingLoads()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Only the front operation advances, by one stage per call, so a load needs at least two
    // calls: one to read, one to activate. An operation waiting for AllowSceneActivation holds up
    // those queued behind it.
    if (_pending.empty())
        return;
    std::shared_ptr<AsyncOperation> operation = _pending.front();
    if (operation->_stage == 0)
    {
        // First frame end: read and parse the file (cached for the activation).
        try
        {
            _assets.LoadJson("scenes/" + operation->_sceneName);
            operation->_progress = 0.9f;
            operation->_stage = 1;
        }
        catch (const SerializationError& e)
        {
            Log::Error("[SceneManager] Scene '{}' was not loaded: {}", operation->_sceneName, e.what());
            operation->_failed = true;
            operation->_error = e.what();
            operation->_done = true;
            // Removed before the event, so a handler sees the queue without this operation and may
            // queue another load. The local shared_ptr keeps the operation alive meanwhile.
            _pending.erase(_pending.begin());
            operation->OnCompleted.Invoke(*operation);
        }
        return;
    }
    if (!operation->AllowSceneActivation)
        return;
    _pending.erase(_pending.begin());
    std::string error;
    if (!Activate(operation->_sceneName, &error))
    {
        operation->_failed = true;
        operation->_error = error;
    }
    // Progress reaches 1 after a refused activation too; Failed() tells the two outcomes apart.
    operation->_progress = 1.0f;
    operation->_done = true;
    operation->OnCompleted.Invoke(*operation);
}

std::vector<std::string> SceneManager::BuildOrder() const
{
    std::vector<std::string> order;
    try
    {
        const nlohmann::json& settings = _assets.LoadJson("scenes/BuildSettings");
        // A missing "scenes" key gives an empty order, and entries that are not strings are
        // skipped, which shifts the indices of those after them.
        for (const auto& entry : settings.value("scenes", nlohmann::json::array()))
            if (entry.is_string())
                order.push_back(entry.get<std::string>());
    }
    catch (const SerializationError& e)
    {
        Log::Error("[SceneManager] {}", e.what());
    }
    return order;
}

void SceneManager::Shutdown()
{
    // Queued loads are dropped without OnCompleted being invoked.
    _pending.clear();
    UnloadActive();
    if (_persistent)
    {
        // The persistent scene goes last, so objects of the active scene can still use the
        // game-wide ones while they are destroyed. The emptied scene itself stays registered until
        // the destructor.
        if (OnSceneUnloading)
            OnSceneUnloading(*_persistent);
        _persistent->DestroyAll();
    }
}

} // namespace Engine

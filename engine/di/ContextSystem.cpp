/*
 * Ties the life of the containers to the runtime and its scenes. The constructor builds a chain in
 * which the engine container is the parent of the project container, and each scene container
 * later hangs below the project one. It then hooks three SceneManager callbacks that install,
 * initialise and dispose scene contexts. Objects are injected before they awake, while initialise
 * lists wait until the objects are active.
 */
#include "engine/di/ContextSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Context.h"
#include "engine/serialization/SceneSerializer.h"

namespace Engine
{

namespace
{
// Looks at root objects only and returns the first match in root order; a SceneContext on a child
// object is not found.
SceneContext* FindSceneContext(Scene& scene)
{
    for (GameObject* root : scene.RootObjects())
        if (auto* context = root->GetComponent<SceneContext>())
            return context;
    return nullptr;
}
} // namespace

ContextSystem::ContextSystem(Runtime& runtime, const std::string& projectContextTemplate)
    : _runtime(runtime), _engine(std::make_unique<DiContainer>(runtime))
{
    _engine->Bind<Time>().FromInstance(runtime.GetTime());
    _engine->Bind<JobSystem>().FromInstance(runtime.Jobs());
    _engine->Bind<TweenManager>().FromInstance(runtime.Tweens());
    _engine->Bind<SceneManager>().FromInstance(runtime.Scenes());
    _engine->Bind<AssetDatabase>().FromInstance(runtime.Assets());
    // Unlike the instances above, this pointer is fetched on the first request and then kept,
    // because the binding is single. The container does not own it.
    _engine->Bind<DataPaths>().FromMethod([](DiContainer& c) { return &c.GetRuntime().Data(); }).AsSingle();
    _engine->Bind<PreferenceStore>()
        .FromMethod([](DiContainer& c) { return &c.GetRuntime().Preferences(); })
        .AsSingle();

    Scene& persistent = runtime.Scenes().PersistentScene();
    BehaviourRunner& runner = runtime.Behaviours();
    // The batch holds back Awake until EndBatch, so the objects have their dependencies by then.
    runner.BeginBatch();
    std::vector<GameObject*> roots;
    try
    {
        const nlohmann::json& document = runtime.Assets().LoadJson(projectContextTemplate);
        roots = SceneSerializer::Instantiate(document, projectContextTemplate, persistent, nullptr, runtime.Assets());
        // Only the first root is searched for the ProjectContext, and an empty template fails the
        // same way.
        if (roots.empty() || (_project = roots.front()->GetComponent<ProjectContext>()) == nullptr)
            throw DiException(projectContextTemplate + ": the root object has no ProjectContext");
        _projectLife = _project->LifeToken();
        _project->Install(_engine.get());
        // Install covers the first root and its children. With three roots, this loop injects
        // those at index 1 and 2.
        for (size_t i = 1; i < roots.size(); ++i)
            _project->Container()->InjectGameObject(*roots[i]);
    }
    catch (...)
    {
        // The objects go before the batch ends, so that none of them awakes half injected.
        for (GameObject* root : roots)
            runner.DestroyGameObjectNow(*root);
        runner.EndBatch({});
        throw;
    }
    runner.EndBatch({});
    // Comes after EndBatch, so initialise steps find the project's objects already awake.
    _project->Initialize();

    // Hooked last: if the constructor throws, the destructor does not run, and nothing would clear
    // callbacks that hold this.
    SceneManager& scenes = runtime.Scenes();
    scenes.OnObjectsCreated = [this](Scene& scene) { OnObjectsCreated(scene); };
    scenes.OnSceneActivated = [this](Scene& scene) { OnSceneActivated(scene); };
    scenes.OnSceneUnloading = [this](Scene& scene) { OnSceneUnloading(scene); };
}

ContextSystem::~ContextSystem()
{
    SceneManager& scenes = _runtime.Scenes();
    scenes.OnObjectsCreated = nullptr;
    scenes.OnSceneActivated = nullptr;
    scenes.OnSceneUnloading = nullptr;
}

DiContainer& ContextSystem::ProjectContainer() const
{
    return *_project->Container();
}

DiContainer& ContextSystem::SceneContainer() const
{
    Scene* active = _runtime.Scenes().ActiveScene();
    if (active != nullptr && active->GetContainer() != nullptr)
        return *active->GetContainer();
    return ProjectContainer();
}

void ContextSystem::OnObjectsCreated(Scene& scene)
{
    if (SceneContext* context = FindSceneContext(scene))
    {
        context->Install(&ProjectContainer());
        // Must follow Install, which creates the container; before that Container() is null.
        scene.SetContainer(context->Container());
        // Roots beside the context object belong to the scene's context too.
        for (GameObject* root : scene.RootObjects())
            if (root != &context->GetGameObject())
                context->Container()->InjectGameObject(*root);
        return;
    }
    for (GameObject* root : scene.RootObjects())
        ProjectContainer().InjectGameObject(*root);
}

void ContextSystem::OnSceneActivated(Scene& scene)
{
    if (SceneContext* context = FindSceneContext(scene))
        context->Initialize();
}

void ContextSystem::OnSceneUnloading(Scene& scene)
{
    if (SceneContext* context = FindSceneContext(scene))
        context->Dispose();
    // The project context is not a SceneContext, so the search above misses it. The life token
    // tells whether its object still exists before the raw pointer is used.
    if (&scene == &_runtime.Scenes().PersistentScene() && !_projectLife.expired())
        _project->Dispose();
}

} // namespace Engine

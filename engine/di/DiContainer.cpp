/*
 * Finds, creates and caches instances for bindings, and runs their lifecycle lists. A request
 * climbs from this container to its parents until one has the contract, and that container's
 * Provide makes or reuses the instance and enters it in its own lists. Those lists drive
 * initialise, tick and dispose, with flags ensuring that the initialise and dispose passes each
 * run once. Templates take a separate path: their objects are created in a batch, injected, and
 * only then activated.
 */
#include "engine/di/DiContainer.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Context.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"

#include <algorithm>

namespace Engine
{

void* DiResolveRaw(DiContainer& container, std::type_index contract, bool optional, std::string_view contractName,
                   std::string_view requester)
{
    // These two types need no binding. Asking for DiContainer gives the container doing the
    // injection, not a parent.
    if (contract == typeid(DiContainer))
        return &container;
    if (contract == typeid(Runtime))
        return &container.GetRuntime();
    return container.ResolveRaw(contract, optional, contractName, requester);
}

DiContainer::DiContainer(Runtime& runtime, DiContainer* parent) : _runtime(runtime), _parent(parent) {}

DiContainer::~DiContainer()
{
    RunDispose();
}

Scene* DiContainer::DefaultScene() const
{
    if (_defaultScene != nullptr)
        return _defaultScene;
    if (_parent != nullptr)
        return _parent->DefaultScene();
    return _runtime.Scenes().ActiveScene() != nullptr ? _runtime.Scenes().ActiveScene()
                                                      : &_runtime.Scenes().PersistentScene();
}

void DiContainer::SetScope(Binding& b, bool single)
{
    // Only this container is checked, so a child may bind the same class as single again. Binding
    // one class as single under two contracts in separate Bind calls throws; one binding with
    // several contracts shares the instance.
    if (single && !b.FromInstance)
        for (const auto& other : _bindings)
            if (other.get() != &b && other->Single && other->Concrete == b.Concrete)
                throw DiException(b.ConcreteName + " is bound as single twice in one container");
    // A binding made from an instance stays single even after AsTransient.
    b.Single = single || b.FromInstance;
}

// Only looks and never creates. It returns the first of several bindings, where ResolveRaw would
// throw.
DiContainer::Binding* DiContainer::FindBinding(std::type_index contract, bool searchParents) const
{
    for (const DiContainer* c = this; c != nullptr; c = searchParents ? c->_parent : nullptr)
    {
        auto it = c->_byContract.find(contract);
        if (it != c->_byContract.end() && !it->second.empty())
            return it->second.front();
        if (!searchParents)
            break;
    }
    return nullptr;
}

void* DiContainer::Provide(Binding& b)
{
    if (b.Single && b.Instance != nullptr)
        return b.Instance;
    if (!b.Create)
        throw DiException(b.ConcreteName + " has no way to be made (bind it from an instance, a template or a method)");
    // If A needs B and B needs A, the second request for A arrives while its flag is still set and
    // ends here instead of recursing forever.
    if (b.Resolving)
        throw DiException("dependency cycle while making " + b.ConcreteName);
    b.Resolving = true;
    void* instance = nullptr;
    try
    {
        instance = b.Create(*this, b);
    }
    catch (...)
    {
        // Cleared on failure too, or the next request would be reported as a cycle.
        b.Resolving = false;
        throw;
    }
    b.Resolving = false;
    // Stored before Track, which may call Initialize at once; a request for the same contract from
    // there then gets this instance.
    if (b.Single)
        b.Instance = instance;
    // Track can lead to a nested Provide through Initialize, so the outer binding is saved and put
    // back.
    Binding* previous = _currentBinding;
    _currentBinding = &b;
    b.Track(*this, instance);
    _currentBinding = previous;
    return instance;
}

void* DiContainer::ResolveRaw(std::type_index contract, bool optional, std::string_view contractName,
                              std::string_view requester)
{
    for (DiContainer* c = this; c != nullptr; c = c->_parent)
    {
        auto it = c->_byContract.find(contract);
        if (it == c->_byContract.end() || it->second.empty())
            continue;
        // Several bindings at the nearest level are an error even for an optional request;
        // bindings further up do not count.
        if (it->second.size() > 1)
            throw DiException("several bindings of " + std::string(contractName) + " (asked for by " +
                              std::string(requester) + ")");
        Binding& b = *it->second.front();
        // The container that holds the binding makes the instance, so its dependencies are looked
        // up from there upwards, not from the child that asked.
        void* concrete = c->Provide(b);
        // With several base classes, a contract's pointer may differ from the concrete one, so the
        // cast recorded for this contract must be applied.
        return b.Casts.at(contract)(concrete);
    }
    if (optional)
        return nullptr;
    throw DiException("no binding of " + std::string(contractName) + " (asked for by " + std::string(requester) + ")");
}

std::vector<void*> DiContainer::ResolveAllRaw(std::type_index contract)
{
    std::vector<void*> all;
    for (DiContainer* c = this; c != nullptr; c = c->_parent)
    {
        auto it = c->_byContract.find(contract);
        if (it == c->_byContract.end())
            continue;
        // Nothing is shadowed here: parents add their bindings too, and each transient binding
        // makes a new instance per call.
        for (Binding* b : it->second)
            all.push_back(b->Casts.at(contract)(c->Provide(*b)));
    }
    return all;
}

void DiContainer::ResolveEagerBindings()
{
    // Bindings added while making others are made too.
    for (size_t i = 0; i < _bindings.size(); ++i)
    {
        Binding& b = *_bindings[i];
        // HasInitialize also covers tickable types, which would otherwise not tick until someone
        // asked for them. Lazy() clears only Eager, so it does not delay such singles.
        if (b.Single && (b.Eager || b.HasInitialize) && b.Instance == nullptr)
            Provide(b);
    }
}

void DiContainer::RunInitialize()
{
    if (_initialized)
        return;
    // Raised before the loop, so that TrackLifecycle initialises newcomers on the spot. If the
    // first of two items makes a third, the third runs at once and the loop still covers just its
    // copy of two.
    _initialized = true;
    // Initialize may make further singles, which initialise as they are made.
    std::vector<IInitializable*> list = _initializables;
    for (IInitializable* item : list)
        item->Initialize();
}

void DiContainer::RunDispose()
{
    if (_disposed)
        return;
    _disposed = true;
    std::vector<Disposable> list = _disposables;
    // Dependencies are tracked before the objects that needed them. If Foo needs Bar, the list is
    // Bar, Foo, and going backwards disposes Foo while Bar is still usable.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        // Plain classes have an empty token, which always counts as expired, hence the IsObject
        // test first.
        if (it->IsObject && it->Life.expired())
            continue;
        try
        {
            it->Item->Dispose();
        }
        catch (const std::exception& e)
        {
            Log::Error("[DiContainer] Dispose threw: {}", e.what());
        }
    }
    _tickables.clear();
    _fixedTickables.clear();
    _lateTickables.clear();
}

void DiContainer::Tick()
{
    // Going by index tolerates a Tick that makes new tickables: the vector may grow, and the
    // newcomers tick in this same pass. If the list is cleared midway, the loop ends.
    for (size_t i = 0; i < _tickables.size(); ++i)
        _tickables[i]->Tick();
}

void DiContainer::FixedTick()
{
    for (size_t i = 0; i < _fixedTickables.size(); ++i)
        _fixedTickables[i]->FixedTick();
}

void DiContainer::LateTick()
{
    for (size_t i = 0; i < _lateTickables.size(); ++i)
        _lateTickables[i]->LateTick();
}

void DiContainer::InjectSubtree(GameObject& go, bool isRoot)
{
    if (!isRoot)
        if (auto* context = go.GetComponent<GameObjectContext>())
        {
            // An object context injects its own subtree with its sub-container.
            context->Install(this);
            return;
        }
    for (const auto& component : go.Components())
        component->GetComponentType().Inject(*component, *this);
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        InjectSubtree(t.GetChild(i)->GetGameObject(), false);
}

void DiContainer::InjectGameObject(GameObject& root)
{
    // Passing false lets the given object itself be recognised as a nested context.
    InjectSubtree(root, false);
}

GameObject* DiContainer::InstantiateTemplate(const std::string& templatePath, Transform* parent)
{
    Scene* scene = parent != nullptr ? &parent->GetScene() : DefaultScene();
    AssetDatabase& assets = _runtime.Assets();
    BehaviourRunner& runner = _runtime.Behaviours();
    runner.BeginBatch();
    std::vector<GameObject*> roots;
    try
    {
        const nlohmann::json& document = assets.LoadJson(templatePath);
        roots = SceneSerializer::Instantiate(document, templatePath, *scene, parent, assets);
        for (GameObject* root : roots)
            InjectGameObject(*root);
    }
    catch (const std::exception& e)
    {
        // A failure leaves no objects behind and gives null; CreateFromTemplate turns that into a
        // DiException.
        for (GameObject* root : roots)
            runner.DestroyGameObjectNow(*root);
        runner.EndBatch({});
        Log::Error("[DiContainer] Template '{}' could not be made: {}", templatePath, e.what());
        return nullptr;
    }
    runner.EndBatch({});
    return roots.empty() ? nullptr : roots.front();
}

GameObject* DiContainer::InstantiateTemplateForBinding(Binding& b)
{
    // The binding's own parent wins, then the container's default; with neither, the object goes
    // to the default scene.
    Transform* parent = b.Parent != nullptr ? b.Parent : _defaultParent;
    GameObject* root = InstantiateTemplate(b.TemplatePath, parent);
    if (root != nullptr && !b.ObjectName.empty())
        root->SetName(b.ObjectName);
    return root;
}

} // namespace Engine

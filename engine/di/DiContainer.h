#pragma once
// The dependency-injection container. Installers bind contracts (a class or an interface) to
// where instances come from; the container creates them, calls their `Construct(...)` with
// resolved arguments, and keeps the initialise, tick and dispose lists of the instances it
// made or was given. Containers nest: project (game-wide), scene, and object sub-containers;
// a contract not bound here is looked up in the parent.
//
//   container.Bind<Foo>().AsSingle();                       constructed on first use
//   container.BindInterfacesAndSelfTo<Foo>().AsSingle().NonLazy();
//   container.Bind<Bar>().FromInstance(bar);
//   container.Bind<Svc>().FromComponentInNewTemplate("templates/Svc").UnderTransform(t).WithGameObjectName("Svc").AsSingle();
//
// Configuration errors (a missing required binding, a class bound as single twice, a cycle)
// throw DiException. Main thread only.

#include "engine/core/Injection.h"
#include "engine/di/Lifecycle.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{

class Runtime;
class Object;
class GameObject;
class Transform;
class Component;
class Scene;

class DiException : public std::runtime_error
{
public:
    explicit DiException(const std::string& message) : std::runtime_error(message) {}
};

template <typename T>
concept DeclaresInterfaces = requires
{
    typename T::Interfaces;
};

class DiContainer
{
public:
    struct Binding;

    template <typename TConcrete> class Builder
    {
    public:
        Builder(DiContainer& container, Binding& binding) : _container(container), _binding(binding) {}

        Builder& AsSingle()
        {
            _container.SetScope(_binding, true);
            return *this;
        }
        Builder& AsTransient()
        {
            _container.SetScope(_binding, false);
            return *this;
        }
        // Created when the container starts instead of on first request.
        Builder& NonLazy()
        {
            _binding.Eager = true;
            return *this;
        }
        Builder& Lazy()
        {
            _binding.Eager = false;
            return *this;
        }
        Builder& FromInstance(TConcrete& instance)
        {
            _binding.Instance = &instance;
            _binding.FromInstance = true;
            _binding.Single = true;
            _container.TrackLifecycle<TConcrete>(_binding, &instance);
            return *this;
        }
        // A new object made from a template asset; the binding resolves to its first T component.
        Builder& FromComponentInNewTemplate(std::string templatePath)
        {
            static_assert(std::is_base_of_v<Component, TConcrete>, "templates give components");
            _binding.TemplatePath = std::move(templatePath);
            _binding.Create = [](DiContainer& c, Binding& b) -> void* { return c.CreateFromTemplate<TConcrete>(b); };
            return *this;
        }
        Builder& UnderTransform(Transform* parent)
        {
            _binding.Parent = parent;
            return *this;
        }
        Builder& WithGameObjectName(std::string name)
        {
            _binding.ObjectName = std::move(name);
            return *this;
        }
        Builder& FromMethod(std::function<TConcrete*(DiContainer&)> method)
        {
            _binding.Create = [method](DiContainer& c, Binding&) -> void* { return method(c); };
            return *this;
        }

    private:
        DiContainer& _container;
        Binding& _binding;
    };

    struct Binding
    {
        std::vector<std::type_index> Contracts;
        std::unordered_map<std::type_index, void* (*)(void*)> Casts;
        std::type_index Concrete = typeid(void);
        std::string ConcreteName;
        bool Single = false;
        bool Eager = false;
        bool FromInstance = false;
        bool Resolving = false;
        bool HasInitialize = false;
        void* Instance = nullptr;
        std::shared_ptr<void> Owned;
        std::function<void*(DiContainer&, Binding&)> Create;
        std::function<void(DiContainer&, void*)> Track;
        std::string TemplatePath;
        Transform* Parent = nullptr;
        std::string ObjectName;
    };

    explicit DiContainer(Runtime& runtime, DiContainer* parent = nullptr);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    Runtime& GetRuntime() const { return _runtime; }
    DiContainer* Parent() const { return _parent; }
    // Where new objects from templates go when no parent is given.
    void SetDefaultScene(Scene* scene) { _defaultScene = scene; }
    Scene* DefaultScene() const;
    // Objects made from templates are placed under this transform unless a binding says otherwise.
    void SetDefaultParent(Transform* parent) { _defaultParent = parent; }

    template <typename T> Builder<T> Bind() { return Bind<T, T>(); }
    // Contract TContract, instances of TConcrete.
    template <typename TContract, typename TConcrete> Builder<TConcrete> Bind()
    {
        static_assert(std::is_base_of_v<TContract, TConcrete>, "the concrete type must implement the contract");
        Binding& b = NewBinding<TConcrete>();
        AddContract<TContract, TConcrete>(b);
        return Builder<TConcrete>(*this, b);
    }
    template <typename T> Builder<T> BindInterfacesTo()
    {
        Binding& b = NewBinding<T>();
        AddInterfaces<T>(b);
        return Builder<T>(*this, b);
    }
    template <typename T> Builder<T> BindInterfacesAndSelfTo()
    {
        Binding& b = NewBinding<T>();
        AddContract<T, T>(b);
        AddInterfaces<T>(b);
        return Builder<T>(*this, b);
    }

    template <typename T> T& Resolve()
    {
        return *static_cast<T*>(ResolveRaw(typeid(T), false, TypeNameOf(typeid(T)), "caller"));
    }
    template <typename T> T* TryResolve() { return static_cast<T*>(ResolveRaw(typeid(T), true, "", "")); }
    template <typename T> bool HasBinding() const { return FindBinding(typeid(T), true) != nullptr; }
    // Every binding of the contract in this container and its parents, nearest first.
    template <typename T> std::vector<T*> ResolveAll()
    {
        std::vector<T*> all;
        for (void* p : ResolveAllRaw(typeid(T)))
            all.push_back(static_cast<T*>(p));
        return all;
    }

    void* ResolveRaw(std::type_index contract, bool optional, std::string_view contractName,
                     std::string_view requester);
    std::vector<void*> ResolveAllRaw(std::type_index contract);

    template <typename T> void Inject(T& target) { InjectInto(target, *this); }
    // Injects every component of the subtree; object contexts inside it get their own sub-container.
    void InjectGameObject(GameObject& root);
    // Makes a template's objects, injects them and activates them (Awake, OnEnable).
    GameObject* InstantiateTemplate(const std::string& templatePath, Transform* parent = nullptr);
    template <typename T> T* InstantiateComponent(GameObject& target);

    // Creates the eager singles and those that take part in the initialise list.
    void ResolveEagerBindings();
    void RunInitialize();
    void RunDispose();
    void Tick();
    void FixedTick();
    void LateTick();
    bool Initialized() const { return _initialized; }
    // The owner ran (or deliberately skips) the dispose list; the destructor then leaves it alone.
    void MarkDisposed() { _disposed = true; }

private:
    template <typename T> friend class Builder;

    template <typename TConcrete> Binding& NewBinding()
    {
        auto binding = std::make_unique<Binding>();
        binding->Concrete = typeid(TConcrete);
        binding->ConcreteName = TypeNameOf(typeid(TConcrete));
        if constexpr (std::is_default_constructible_v<TConcrete> && !std::is_abstract_v<TConcrete> &&
                      !std::is_base_of_v<Component, TConcrete>)
        {
            binding->Create = [](DiContainer& c, Binding& b) -> void*
            {
                auto instance = std::make_shared<TConcrete>();
                TConcrete* raw = instance.get();
                if (b.Single)
                    b.Owned = instance;
                else
                    c._transients.push_back(instance);
                InjectInto(*raw, c);
                return raw;
            };
        }
        binding->Track = [](DiContainer& c, void* instance)
        { c.TrackLifecycle<TConcrete>(*c._currentBinding, static_cast<TConcrete*>(instance)); };
        binding->HasInitialize =
            std::is_base_of_v<IInitializable, TConcrete> || std::is_base_of_v<ITickable, TConcrete> ||
            std::is_base_of_v<IFixedTickable, TConcrete> || std::is_base_of_v<ILateTickable, TConcrete>;
        _bindings.push_back(std::move(binding));
        return *_bindings.back();
    }

    template <typename TContract, typename TConcrete> void AddContract(Binding& b)
    {
        b.Contracts.push_back(typeid(TContract));
        b.Casts[typeid(TContract)] = [](void* p) -> void*
        { return static_cast<TContract*>(static_cast<TConcrete*>(p)); };
        _byContract[typeid(TContract)].push_back(&b);
    }
    template <typename TConcrete, typename... I> void AddInterfaceList(Binding& b, TypeList<I...>)
    {
        (AddContract<I, TConcrete>(b), ...);
    }
    template <typename TConcrete> void AddInterfaces(Binding& b)
    {
        if constexpr (DeclaresInterfaces<TConcrete>)
            AddInterfaceList<TConcrete>(b, typename TConcrete::Interfaces{});
    }

    template <typename TConcrete> void TrackLifecycle(Binding& binding, TConcrete* instance)
    {
        (void)binding;
        if constexpr (std::is_base_of_v<IInitializable, TConcrete>)
            _initializables.push_back(static_cast<IInitializable*>(instance));
        if constexpr (std::is_base_of_v<IDisposable, TConcrete>)
        {
            Disposable entry{static_cast<IDisposable*>(instance), {}, std::is_base_of_v<Object, TConcrete>};
            if constexpr (std::is_base_of_v<Object, TConcrete>)
                entry.Life = instance->LifeToken();
            _disposables.push_back(std::move(entry));
        }
        if constexpr (std::is_base_of_v<ITickable, TConcrete>)
            _tickables.push_back(static_cast<ITickable*>(instance));
        if constexpr (std::is_base_of_v<IFixedTickable, TConcrete>)
            _fixedTickables.push_back(static_cast<IFixedTickable*>(instance));
        if constexpr (std::is_base_of_v<ILateTickable, TConcrete>)
            _lateTickables.push_back(static_cast<ILateTickable*>(instance));
        // Initialised late: a single made after the initialise list ran still gets its step.
        if constexpr (std::is_base_of_v<IInitializable, TConcrete>)
            if (_initialized)
                static_cast<IInitializable*>(instance)->Initialize();
    }

    template <typename TConcrete> void* CreateFromTemplate(Binding& b);
    GameObject* InstantiateTemplateForBinding(Binding& b);

    void SetScope(Binding& b, bool single);
    Binding* FindBinding(std::type_index contract, bool searchParents) const;
    void* Provide(Binding& b);
    void InjectSubtree(GameObject& go, bool isRoot);

    Runtime& _runtime;
    DiContainer* _parent;
    Scene* _defaultScene = nullptr;
    Transform* _defaultParent = nullptr;
    std::vector<std::unique_ptr<Binding>> _bindings;
    std::unordered_map<std::type_index, std::vector<Binding*>> _byContract;
    std::vector<std::shared_ptr<void>> _transients;
    std::vector<IInitializable*> _initializables;
    // A component may be destroyed before its container ends (its object destroyed on its own, a half-made
    // scene torn down): the dispose list skips components whose life token has expired.
    struct Disposable
    {
        IDisposable* Item;
        std::weak_ptr<void> Life;
        bool IsObject;
    };
    std::vector<Disposable> _disposables;
    std::vector<ITickable*> _tickables;
    std::vector<IFixedTickable*> _fixedTickables;
    std::vector<ILateTickable*> _lateTickables;
    Binding* _currentBinding = nullptr;
    bool _initialized = false;
    bool _disposed = false;
};

} // namespace Engine

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"

namespace Engine
{

template <typename TConcrete> void* DiContainer::CreateFromTemplate(Binding& b)
{
    GameObject* root = InstantiateTemplateForBinding(b);
    if (root == nullptr)
        throw DiException("template '" + b.TemplatePath + "' for " + b.ConcreteName + " could not be made");
    TConcrete* component = root->GetComponentInChildren<TConcrete>(true);
    if (component == nullptr)
        throw DiException("template '" + b.TemplatePath + "' has no " + b.ConcreteName);
    return component;
}

template <typename T> T* DiContainer::InstantiateComponent(GameObject& target)
{
    auto& runner = _runtime.Behaviours();
    runner.BeginBatch();
    T* component = target.AddComponent<T>();
    if (component != nullptr)
        InjectInto(*component, *this);
    runner.EndBatch({});
    if (component != nullptr)
        runner.OnComponentAdded(*component);
    return component;
}

} // namespace Engine

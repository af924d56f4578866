#pragma once
// The composition root of one actor: an installer on the actor's root object (listed by its
// GameObjectContext) that binds itself and every module of the hierarchy into the actor's own
// sub-container, and at start initialises the modules in hierarchy order with the state machine last.
// Outside code reaches modules through GetModule / TryGetModule. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Velmora::Actors
{

class Actor : public Engine::MonoInstaller
{
public:
    void Construct(Engine::DiContainer& diContainer);
    void InstallBindings(Engine::DiContainer& container) override;
    void Start() override;
    void Serialize(Engine::Archive& archive) override;

    // The module of exactly class T from the table, else whatever the container has under T (interfaces);
    // throws the container's resolution error when neither has it.
    template <typename T> T& GetModule()
    {
        if (auto it = _actorModules.find(typeid(T)); it != _actorModules.end() && it->second)
            return dynamic_cast<T&>(*it->second.Get());
        return _diContainer->Resolve<T>();
    }
    // The table only: interfaces and base classes are not found here.
    template <typename T> bool TryGetModule(T*& module) const
    {
        if (auto it = _actorModules.find(typeid(T)); it != _actorModules.end() && it->second)
        {
            module = dynamic_cast<T*>(it->second.Get());
            return true;
        }
        module = nullptr;
        return false;
    }

    const std::vector<Engine::Ref<ActorModule>>& Modules() const { return _modules; }
    // Editor command: stores the populated module list with the template.
    void EditorPopulateModules() { Populate(); }

private:
    // Fills _modules and the table from the active hierarchy unless _modules is already set.
    // Throws on a second module of one concrete class.
    void Populate();

    std::vector<Engine::Ref<ActorModule>> _modules;
    std::unordered_map<std::type_index, Engine::Ref<ActorModule>> _actorModules;
    Engine::DiContainer* _diContainer = nullptr;
};

} // namespace Velmora::Actors

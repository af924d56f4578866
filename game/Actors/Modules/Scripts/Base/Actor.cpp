/*
 * Binds an actor and its modules into the container, then initialises those modules at start. Both
 * InstallBindings and Start go through Populate, which fills the list and the type table together
 * by a hierarchy search. A stored list skips that search, so the table stays empty until Start and
 * GetModule resolves through the container before then.
 */
#include "Actors/Modules/Scripts/Base/Actor.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <stdexcept>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(Actor)

void Actor::Construct(Engine::DiContainer& diContainer)
{
    _diContainer = &diContainer;
}

void Actor::Serialize(Engine::Archive& archive)
{
    archive.Field("_modules", _modules);
}

void Actor::InstallBindings(Engine::DiContainer& container)
{
    _diContainer = &container;
    container.Bind<Actor>().FromInstance(*this).NonLazy();
    Populate();
    for (const Engine::Ref<ActorModule>& module : _modules)
        if (module)
            module->Bind(container);
}

void Actor::Populate()
{
    // One live reference is enough to keep the stored list; a list holding just empty references
    // counts as unset and is searched again.
    bool stored = std::any_of(_modules.begin(), _modules.end(), [](const auto& m) { return static_cast<bool>(m); });
    if (stored)
        return;
    _modules.clear();
    for (ActorModule* module : GetGameObject().GetComponentsInChildren<ActorModule>(false))
    {
        _modules.emplace_back(module);
        std::type_index type = typeid(*module);
        if (!_actorModules.emplace(type, Engine::Ref<ActorModule>(module)).second)
            throw std::invalid_argument("[Actor] Actor '" + GetGameObject().GetName() + "' has two modules of class " +
                                        Engine::TypeNameOf(typeid(*module)));
    }
}

void Actor::Start()
{
    // Both must be emptied: a filled list would make Populate return early, and a filled table
    // would make it throw on the same modules as duplicates.
    _modules.clear();
    _actorModules.clear();
    Populate();
    StateMachineModule* stateMachine = nullptr;
    for (const Engine::Ref<ActorModule>& module : _modules)
    {
        if (!module)
            continue;
        if (auto* machine = dynamic_cast<StateMachineModule*>(module.Get()))
        {
            stateMachine = machine;
            continue;
        }
        module->InitializeModule();
    }
    if (stateMachine != nullptr)
        stateMachine->InitializeModule();
}

} // namespace Velmora::Actors

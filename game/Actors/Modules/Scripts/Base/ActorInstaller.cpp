/*
 * Collects the hierarchy's modules when none are stored, binds them, and initialises them behind a
 * run-once flag.
 */
#include "Actors/Modules/Scripts/Base/ActorInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorInstaller)

void ActorInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_modules", _modules);
}

void ActorInstaller::FillModulesIfEmpty()
{
    // Only the size counts here: a stored list of empty references is kept, and the loops skip its
    // entries.
    if (!_modules.empty())
        return;
    for (ActorModule* module : GetGameObject().GetComponentsInChildren<ActorModule>(false))
        _modules.emplace_back(module);
}

void ActorInstaller::InstallBindings(Engine::DiContainer& container)
{
    _diContainer = &container;
    FillModulesIfEmpty();
    for (const Engine::Ref<ActorModule>& module : _modules)
        if (module)
            module->Bind(container);
}

void ActorInstaller::TryInitializeActor()
{
    if (_isInitialized)
        return;
    // Set before the loop, so a module calling back into TryInitializeActor returns at once.
    _isInitialized = true;
    FillModulesIfEmpty();
    for (const Engine::Ref<ActorModule>& module : _modules)
        if (module)
            module->InitializeModule();
}

} // namespace Velmora::Actors

#pragma once
// A lighter actor root for actors that need no module table: binds the hierarchy's modules into the
// actor's sub-container and initialises them once, in hierarchy order (no special place for the state
// machine). Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

#include <vector>

namespace Velmora::Actors
{

class ActorInstaller : public Engine::MonoInstaller
{
public:
    void Construct(Engine::DiContainer& diContainer) { _diContainer = &diContainer; }
    void InstallBindings(Engine::DiContainer& container) override;
    void Start() override { TryInitializeActor(); }
    void Serialize(Engine::Archive& archive) override;

    void TryInitializeActor();
    template <typename T> T& GetModule() { return _diContainer->Resolve<T>(); }

private:
    void FillModulesIfEmpty();

    std::vector<Engine::Ref<ActorModule>> _modules;
    bool _isInitialized = false;
    Engine::DiContainer* _diContainer = nullptr;
};

} // namespace Velmora::Actors

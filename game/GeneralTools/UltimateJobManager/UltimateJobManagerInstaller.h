#pragma once
// Binds the context's job manager (a component held in the scene data) under its own type and its
// interfaces, created when the container starts. Main thread only.

#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Velmora::JobManager
{

class UltimateJobManagerInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<UltimateJobManager> _instance;
};

} // namespace Velmora::JobManager

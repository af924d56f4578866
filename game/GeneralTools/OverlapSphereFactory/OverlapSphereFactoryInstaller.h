#pragma once
// Binds the scene's overlap-sphere factory (a component held in the scene data) under its own type, created
// when the container starts. Main thread only.

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class OverlapSphereFactoryInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<OverlapSphereFactory> _overlapSphereFactory;
};

#pragma once
// Binds the scene's raycast factory (a component held in the scene data) under its own type, created when
// the container starts. Main thread only.

#include "GeneralTools/RaycastFactory/RaycastFactory.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class RaycastFactoryInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<RaycastFactory> _raycastFactory;
};

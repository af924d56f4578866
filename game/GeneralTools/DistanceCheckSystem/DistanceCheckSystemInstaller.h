#pragma once
// Binds the context's distance-check system: a new instance of the `_distanceCheckSystem` template under
// this installer's object, created when the container starts (before the agents and areas of the context
// are injected) and disposed with the context.

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

class DistanceCheckSystemInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    // Template carrying the system component and its settings.
    Engine::AssetPath _distanceCheckSystem{"templates/DistanceCheckSystem"};
};

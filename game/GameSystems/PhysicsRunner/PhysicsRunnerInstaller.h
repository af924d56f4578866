#pragma once
// Binds the scene's PhysicsRunner (set in scene data) as the container's single runner, made
// when the container is built, so the pause logic can receive it.

#include "GameSystems/PhysicsRunner/PhysicsRunner.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class PhysicsRunnerInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<PhysicsRunner> physicsRunner;
};

#pragma once
// Binds the scene's ProjectileObjectPool (held in scene data) under its own type, at once rather than on
// first request.

#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class ProjectileObjectPoolInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<ProjectileObjectPool> _projectileObjectPool;
};

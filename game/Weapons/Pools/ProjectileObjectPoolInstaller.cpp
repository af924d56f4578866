/*
 * Hands the pool that the scene data refers to over to the container as a ready instance, so the
 * container does not build one itself; when the reference is empty it logs an error and binds
 * nothing.
 */
#include "Weapons/Pools/ProjectileObjectPoolInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileObjectPoolInstaller)

void ProjectileObjectPoolInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_projectileObjectPool", _projectileObjectPool);
}

void ProjectileObjectPoolInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (ProjectileObjectPool* pool = _projectileObjectPool.Get())
        container.Bind<ProjectileObjectPool>().FromInstance(*pool).NonLazy();
    else
        Engine::Log::Error("[ProjectileObjectPoolInstaller] No projectile pool is set on '{}'",
                           GetGameObject().GetName());
}

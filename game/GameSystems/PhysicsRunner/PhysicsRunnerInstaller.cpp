/*
 * Hands the PhysicsRunner referenced in scene data to the container, so Serialize must have filled
 * the reference before InstallBindings runs. An empty reference is logged and left unbound instead
 * of being dereferenced.
 */
#include "GameSystems/PhysicsRunner/PhysicsRunnerInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PhysicsRunnerInstaller)

void PhysicsRunnerInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("physicsRunner", physicsRunner);
}

void PhysicsRunnerInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!physicsRunner)
    {
        Engine::Log::Error("[PhysicsRunnerInstaller] No PhysicsRunner is set on '{}'", GetGameObject().GetName());
        return;
    }
    container.Bind<PhysicsRunner>().FromInstance(*physicsRunner).NonLazy();
}

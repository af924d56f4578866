/*
 * The installer hands the container an object that already sits in the scene instead of having one
 * created; when the reference is unset it logs an error and binds no PlayerHealth.
 */
#include "Player/PlayerDamage/PlayerHealthInstaller.h"

#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerHealthInstaller)

void PlayerHealthInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_playerHealth", _playerHealth);
}

void PlayerHealthInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (PlayerHealth* health = _playerHealth.Get())
        container.BindInterfacesAndSelfTo<PlayerHealth>().FromInstance(*health).NonLazy();
    else
        Engine::Log::Error("[PlayerHealthInstaller] No player health is set");
}

/*
 * Puts the scene's visual service into the container while bindings are installed, so that
 * injected classes such as the weapon stand can receive it.
 */
#include "Weapons/Spawns/RandomWeaponVisualServiceInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RandomWeaponVisualServiceInstaller)

void RandomWeaponVisualServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("weaponVisualService", weaponVisualService);
}

void RandomWeaponVisualServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // An unset reference binds nothing and is logged with this object's name, which leads to the
    // scene object to mend.
    if (RandomWeaponVisualService* service = weaponVisualService.Get())
        container.Bind<RandomWeaponVisualService>().FromInstance(*service).NonLazy();
    else
        Engine::Log::Error("[RandomWeaponVisualServiceInstaller] No weapon visual service is set on '{}'",
                           GetGameObject().GetName());
}

/*
 * Registers one GlobalVolumeController under its own type and its interfaces; NonLazy has it
 * created without waiting for a first request.
 */
#include "GameSystems/AudioManager/GlobalVolumeInstaller.h"

#include "GameSystems/AudioManager/GlobalVolumeController.h"

#include "engine/di/DiContainer.h"

namespace Velmora::Audio
{

BIRDTOWN_REGISTER_COMPONENT(GlobalVolumeInstaller)

void GlobalVolumeInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<GlobalVolumeController>().AsSingle().NonLazy();
}

} // namespace Velmora::Audio

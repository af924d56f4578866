/*
 * Registers the speed-measuring system with the container, built from a template whose path is
 * serialised data.
 */
#include "GeneralTools/SpeedometerSystem/SpeedometerSystemInstaller.h"

#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(SpeedometerSystemInstaller)

void SpeedometerSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_speedometerSystem", _speedometerSystem);
}

void SpeedometerSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    // AsSingle lets the type and its interfaces share one instance; NonLazy creates it even if
    // nothing asks for it.
    container.BindInterfacesAndSelfTo<SpeedometerSystem>()
        .FromComponentInNewTemplate(_speedometerSystem.Path)
        .UnderTransform(&GetTransform())
        .AsSingle()
        .NonLazy();
}

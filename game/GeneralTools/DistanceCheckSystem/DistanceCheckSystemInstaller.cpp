/*
 * Passes the template path that Serialize exchanges with the archive to the container binding, so
 * the field must hold its final value before InstallBindings runs; otherwise the path set earlier
 * is bound.
 */
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystemInstaller.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(DistanceCheckSystemInstaller)

void DistanceCheckSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_distanceCheckSystem", _distanceCheckSystem);
}

void DistanceCheckSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<DistanceCheckSystem>()
        .FromComponentInNewTemplate(_distanceCheckSystem.Path)
        .UnderTransform(&GetTransform())
        .AsSingle()
        .NonLazy();
}

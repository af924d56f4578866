/*
 * Binds one shared service instance, built from an authored template, under its own type and its
 * lifecycle interfaces.
 */
#include "GeneralTools/PersistentUpdater/PersistentUpdateServiceInstaller.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(PersistentUpdateServiceInstaller)

void PersistentUpdateServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("service", service);
}

void PersistentUpdateServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // NonLazy has the service built even when no other object asks for it.
    container.BindInterfacesAndSelfTo<PersistentUpdateService>()
        .FromComponentInNewTemplate(service.Path)
        .UnderTransform(&GetTransform())
        .WithGameObjectName("PersistentUpdateService")
        .AsSingle()
        .NonLazy();
}

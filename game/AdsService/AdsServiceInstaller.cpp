/*
 * Gives the container the ads service that scene data points to; if the reference is empty, it
 * logs the object's name and returns before Bind, as there is no instance to dereference.
 */
#include "AdsService/AdsServiceInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AdsServiceInstaller)

void AdsServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_adsService", adsService);
}

void AdsServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!adsService)
    {
        Engine::Log::Error("[AdsServiceInstaller] No AdsService is set on '{}'", GetGameObject().GetName());
        return;
    }
    container.Bind<AdsService>().FromInstance(*adsService).NonLazy();
}

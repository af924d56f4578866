/*
 * Offers the service already placed in the scene to the container, rather than having the
 * container create one.
 */
#include "UI/RateUs/RateUsServiceInstaller.h"

#include "UI/RateUs/RateUsService.h"

#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RateUsServiceInstaller)

void RateUsServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("rateUsService", rateUsService);
}

void RateUsServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // An unassigned reference installs no binding.
    if (RateUsService* service = rateUsService.Get())
        container.Bind<RateUsService>().FromInstance(*service).NonLazy();
}

/*
 * Registers the interstitial service already placed in the scene, so whoever resolves it gets that
 * object and not a new one. An empty reference is logged with the name of the installer's object,
 * and nothing is bound.
 */
#include "AdsService/InterstitialServiceInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(InterstitialServiceInstaller)

void InterstitialServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("interstitialService", interstitialService);
}

void InterstitialServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!interstitialService)
    {
        Engine::Log::Error("[InterstitialServiceInstaller] No InterstitialService is set on '{}'",
                           GetGameObject().GetName());
        return;
    }
    container.Bind<InterstitialService>().FromInstance(*interstitialService).NonLazy();
}

/*
 * Hands the NoAdsScreen that already exists in the scene to the container, so whoever asks for one
 * gets that object.
 */
#include "UI/NoAds/NoAdsScreenInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(NoAdsScreenInstaller)

void NoAdsScreenInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("screen", screen);
}

void NoAdsScreenInstaller::InstallBindings(Engine::DiContainer& container)
{
    // With no screen set, the error names the object and nothing is bound.
    if (!screen)
    {
        Engine::Log::Error("[NoAdsScreenInstaller] No NoAdsScreen is set on '{}'", GetGameObject().GetName());
        return;
    }
    container.Bind<NoAdsScreen>().FromInstance(*screen).NonLazy();
}

/*
 * Binds the reporter under its interfaces as well as its own type, so the container can find it as
 * an initializable.
 */
#include "AdsService/GamePointAnalyticsInstaller.h"

#include "AdsService/GamePointAnalyticsReporter.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(GamePointAnalyticsInstaller)

void GamePointAnalyticsInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<GamePointAnalyticsReporter>().AsSingle();
}

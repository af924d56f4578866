/*
 * Hands the world's clock a fixed target frame rate during Awake.
 */
#include "GameSystems/SceneLoadingService/ApplicationConfigurator.h"

#include "engine/core/World.h"

BIRDTOWN_REGISTER_COMPONENT(ApplicationConfigurator)

void ApplicationConfigurator::Awake()
{
    GetWorld().GetTime().SetTargetFrameRate(60);
}

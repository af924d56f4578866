#include "GameSystems/SceneLoadingService/ApplicationConfigurator.h"

#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(ApplicationConfigurator)

void ApplicationConfigurator::Awake()
{
    GetRuntime().GetTime().SetTargetFrameRate(60);
}

/*
 * Loads the first entry of the build order, or logs an error and keeps the current scene when the
 * order is empty.
 */
#include "GameSystems/SceneLoadingService/RestartScene.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(RestartScene)

void RestartScene::Restart()
{
    std::vector<std::string> order = GetRuntime().Scenes().BuildOrder();
    if (order.empty())
    {
        Engine::Log::Error("[RestartScene] The build order lists no scene");
        return;
    }
    GetRuntime().Scenes().LoadScene(order.front());
}

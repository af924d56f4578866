/*
 * Starts a routine that waits, looks the serialized index up in the build order and requests that
 * scene, so an index out of range shows up only after the delay.
 */
#include "GameSystems/SceneLoadingService/LoadScene.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(LoadScene)

void LoadScene::Serialize(Engine::Archive& archive)
{
    archive.Field("_sceneID", _sceneID);
    archive.Field("delay", delay);
}

void LoadScene::Load()
{
    StartRoutine(LoadAfterDelay());
}

Engine::Routine LoadScene::LoadAfterDelay()
{
    co_await Engine::WaitForSeconds{delay};
    std::vector<std::string> order = GetRuntime().Scenes().BuildOrder();
    // With three scenes, 0 to 2 pass; -1 and 3 are logged and the current scene stays.
    if (_sceneID < 0 || static_cast<size_t>(_sceneID) >= order.size())
    {
        Engine::Log::Error("[LoadScene] There is no scene with build index {}", _sceneID);
        co_return;
    }
    GetRuntime().Scenes().LoadSceneAsync(order[static_cast<size_t>(_sceneID)]);
}

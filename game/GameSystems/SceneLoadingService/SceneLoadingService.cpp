/*
 * Turns a scene type into a name, refuses overlapping requests and runs the load as a routine that
 * reports through events. Both public entry points make the same checks and share LoadingRoutine;
 * they differ only in who owns the running routine. The shared flag is what links a running load
 * to later requests.
 */
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(SceneLoadingService)

namespace
{
// Clears the loading flag when the routine ends or is torn down.
struct LoadingFlag
{
    // Held by shared pointer so the destructor still has a valid bool to write if the service goes
    // before the routine's frame.
    std::shared_ptr<bool> Flag;
    explicit LoadingFlag(std::shared_ptr<bool> flag) : Flag(std::move(flag)) { *Flag = true; }
    ~LoadingFlag() { *Flag = false; }
    // A copy would clear the flag on its own destruction, while the load is still running.
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;
};
} // namespace

std::optional<std::string> SceneLoadingService::SceneNameOf(SceneType sceneType)
{
    switch (sceneType)
    {
    case SceneType::SplashScene:
        return SplashScreenSceneName;
    case SceneType::HubScene:
        return HubSceneName;
    case SceneType::TutorialScene:
        return TutorialSceneName;
    case SceneType::TownScene:
        return TownSceneName;
    case SceneType::None:
        break;
    }
    return std::nullopt;
}

bool SceneLoadingService::RefuseWhileLoading(SceneType sceneType) const
{
    if (!*_loading)
        return false;
    // Two loads at once would raise every event twice and race for the active scene.
    Engine::Log::Warning("[SceneLoadingService] A scene is already loading; the load of type {} is ignored",
                         static_cast<int32_t>(sceneType));
    return true;
}

void SceneLoadingService::LoadScene(SceneType sceneType)
{
    std::optional<std::string> name = SceneNameOf(sceneType);
    if (!name || RefuseWhileLoading(sceneType))
        return;
    StartRoutine(LoadingRoutine(*name, sceneType));
}

Engine::Routine SceneLoadingService::LoadSceneRoutine(SceneType sceneType)
{
    std::optional<std::string> name = SceneNameOf(sceneType);
    if (!name || RefuseWhileLoading(sceneType))
        co_return;
    // A named routine: its string argument must not be a temporary of the co_await (see Engine::Routine).
    Engine::Routine loading = LoadingRoutine(*name, sceneType);
    co_await loading;
}

// Takes the name by value because the coroutine frame must keep it across the waits.
Engine::Routine SceneLoadingService::LoadingRoutine(std::string sceneName, SceneType sceneType)
{
    // Raised before the start event, so a listener that asks for another load is refused.
    LoadingFlag loading(_loading);
    OnStartSceneLoading.Invoke();
    co_await Engine::WaitForSeconds{1.0f};
    std::shared_ptr<Engine::AsyncOperation> operation = GetRuntime().Scenes().LoadSceneAsync(sceneName);
    while (!operation->IsDone())
    {
        // Raised only while the operation is unfinished, so listeners should take completion from
        // the end event, not from a progress of 1.
        OnLoadingProgress.Invoke(operation->Progress());
        co_await Engine::WaitForNextFrame{};
    }
    if (operation->Failed())
        Engine::Log::Error("[SceneLoadingService] Scene '{}' did not load: {}", sceneName, operation->Error());
    else
    {
        // Going from SplashScene to HubScene gives previous Splash, current Hub; a failed load
        // leaves both as they were.
        _previousSceneType = _currentSceneType;
        _currentSceneType = sceneType;
    }
    // Also raised after a failure, so whatever waits for the end is released. The flag is still
    // set while the listeners run.
    OnEndSceneLoading.Invoke();
}

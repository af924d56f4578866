#pragma once
// The game-wide scene loader: maps a scene type to its scene, and loads it asynchronously after a one-second
// pause of game time, raising start, per-frame progress and end events. Lives in the game-wide context (made
// from its template by GlobalInstaller), so a load it runs itself survives the scene change it causes. One load
// at a time: a request while a load runs is refused with a warning. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/di/Lifecycle.h"

#include "GameSystems/AudioManager/ISceneLoadStartSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SceneLoadingService final : public Engine::Behaviour, public ISceneLoadStartSource
{
public:
    using Interfaces = Engine::TypeList<ISceneLoadStartSource>;

    enum class SceneType : int32_t
    {
        None = 0,
        SplashScene = 1,
        HubScene = 2,
        TutorialScene = 3,
        TownScene = 4,
    };

    static constexpr const char* SplashScreenSceneName = "SplashScene";
    static constexpr const char* HubSceneName = "HubScene";
    static constexpr const char* TutorialSceneName = "TutorialScene";
    static constexpr const char* TownSceneName = "NonVrBlocking_04 Logic";

    // The scene of a type; nothing for None or a value outside the table.
    static std::optional<std::string> SceneNameOf(SceneType sceneType);

    // Starts the load as a routine of the service itself. None or an unknown type loads nothing, silently.
    void LoadScene(SceneType sceneType);
    // The same load as a routine for the caller to await; it then belongs to the caller's component, so a caller
    // that the load destroys never sees the end (prefer LoadScene for loads that leave the caller's scene).
    Engine::Routine LoadSceneRoutine(SceneType sceneType);
    bool IsLoading() const { return *_loading; }

    // The type of the scene last loaded by this service, and the one before it.
    SceneType CurrentSceneType() const { return _currentSceneType; }
    SceneType PreviousSceneType() const { return _previousSceneType; }

    Engine::Event<> OnStartSceneLoading;
    Engine::Event<>& SceneLoadingStarted() override { return OnStartSceneLoading; }
    Engine::Event<> OnEndSceneLoading;
    // Progress 0..1, once per frame while loading.
    Engine::Event<float> OnLoadingProgress;

private:
    Engine::Routine LoadingRoutine(std::string sceneName, SceneType sceneType);
    bool RefuseWhileLoading(SceneType sceneType) const;

    SceneType _currentSceneType = SceneType::SplashScene;
    SceneType _previousSceneType = SceneType::SplashScene;
    // Shared with the running routine, which clears it even when it is stopped part-way.
    std::shared_ptr<bool> _loading = std::make_shared<bool>(false);
};

#pragma once
// The splash scene's start screen: holds the player on the start button until the publisher SDK reports ready,
// then sends the "MainMenu" game point; the start button's LoadGame shows the progress bar and, once the SDK is
// ready, loads the town through SceneLoadingService, its progress filling the bar. If the SDK is not ready
// within _sdkWaitTimeout seconds of real time the screen logs it and goes on without the SDK. A component of the
// splash scene; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class SceneLoadingService;
class ShaderWarmUpAction;

namespace Engine
{
class GameObject;
class Image;
} // namespace Engine

class SaveLoadService;

class SplashScreenController final : public Engine::Behaviour
{
public:
    void Construct(SceneLoadingService& sceneLoadingService, SaveLoadService* saveLoadService);
    void Serialize(Engine::Archive& archive) override;

    void Start() override;
    void OnDestroy() override;

    // The start button's action.
    void LoadGame();
    void OnLoadingProgress(float progress);

    // How full the progress bar is, 0..1 (drawn by progressFill).
    float FillAmount() const { return _fillAmount; }

private:
    Engine::Routine ShowStartScreen();
    Engine::Routine LoadGameRoutine();
    // Ends when the SDK is ready or the time-out passed; true when the SDK is ready.
    Engine::Routine WaitForSdk();
    bool SdkReadyOrTimedOut();
    void SetFill(float amount);

    Engine::Ref<Engine::GameObject> startButton;
    Engine::Ref<Engine::GameObject> progressBar;
    // The bar's filled image; named in the scene data because the bar has a background image of its own.
    Engine::Ref<Engine::Image> progressFill;
    // Run after Play is pressed, before the town loads, behind the loading screen; optional.
    Engine::Ref<ShaderWarmUpAction> _shaderWarmUp;
    // Seconds of real time from the screen's start; 0 or less waits for ever.
    float _sdkWaitTimeout = 10.0f;

    Engine::Ref<SceneLoadingService> _sceneLoadingService;
    SaveLoadService* _saveLoadService = nullptr;
    Engine::ScopedConnection _progressConnection;
    Engine::EventConnection _clickConnection;
    float _fillAmount = 0.0f;
    double _waitStart = 0.0;
    bool _timedOut = false;
};

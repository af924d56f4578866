/*
 * Runs the start screen as two routines: Start launches ShowStartScreen, and a press on the button
 * launches LoadGameRoutine. Both wait through WaitForSdk and share one start time and one time-out
 * flag, so together they have a single deadline. The second routine warms up the shaders, picks
 * the tutorial or the town from the save data and hands the load to the scene-loading service,
 * whose progress events come back to fill the bar.
 */
#include "Composition/SplashScreenController.h"

#include "AdsService/GamePointAnalytics.h"
#include "Composition/ShaderWarmUpAction.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/GdprManager.h"
#include "QuestSystem/Tutorial/TutorialSceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(SplashScreenController)

void SplashScreenController::Construct(SceneLoadingService& sceneLoadingService, SaveLoadService* saveLoadService)
{
    _sceneLoadingService = &sceneLoadingService;
    _saveLoadService = saveLoadService;
}

void SplashScreenController::Serialize(Engine::Archive& archive)
{
    archive.Field("startButton", startButton);
    archive.Field("progressBar", progressBar);
    archive.Field("progressFill", progressFill);
    archive.Field("_sdkWaitTimeout", _sdkWaitTimeout);
    archive.Field("_shaderWarmUp", _shaderWarmUp);
}

void SplashScreenController::Start()
{
    // Taken once, before either routine waits. With a 10 second limit, a player who presses the
    // button after 8 seconds waits at most 2 more for the SDK.
    _waitStart = GetWorld().GetTime().RealtimeSinceStartupAsDouble();
    StartRoutine(ShowStartScreen());
}

void SplashScreenController::OnDestroy()
{
    // The progress handler captures this screen, which the load destroys while the service goes on
    // running it.
    _progressConnection.Reset();
}

// Polled once a frame by each waiting routine. Readiness is tested first, so an SDK that becomes
// ready late still counts.
bool SplashScreenController::SdkReadyOrTimedOut()
{
    if (Brisvane::initialized)
        return true;
    // Covers two cases with one value: a limit of 0 or less gives false for as long as the SDK is
    // not ready, and a time-out that has already passed gives true without logging again.
    if (_sdkWaitTimeout <= 0.0f || _timedOut)
        return _timedOut;
    double waited = GetWorld().GetTime().RealtimeSinceStartupAsDouble() - _waitStart;
    if (waited < _sdkWaitTimeout)
        return false;
    // Latched so that the warning appears once, even when both routines are waiting.
    _timedOut = true;
    Engine::Log::Warning("[SplashScreenController] The publisher SDK was not ready after {} s; going on without it",
                         _sdkWaitTimeout);
    return true;
}

// Tests before it waits, so it ends without losing a frame when the SDK is ready. It does not tell
// its callers which of the two reasons ended the wait, so they check Brisvane::initialized
// themselves.
Engine::Routine SplashScreenController::WaitForSdk()
{
    while (!SdkReadyOrTimedOut())
        co_await Engine::WaitForNextFrame{};
}

Engine::Routine SplashScreenController::ShowStartScreen()
{
    // The button works before the SDK is ready, because LoadGameRoutine does its own waiting. The
    // click handler is added only while no connection is held, so one press cannot start two
    // loads.
    if (Engine::GameObject* button = startButton.Get())
    {
        button->SetActive(true);
        // A real button on the start screen starts the game when pressed.
        if (auto* uiButton = button->GetComponent<Engine::Button>(); uiButton != nullptr && !_clickConnection)
            _clickConnection = uiButton->OnClick.Subscribe([this] { LoadGame(); });
    }
    if (Engine::GameObject* bar = progressBar.Get())
        bar->SetActive(false);
    SetFill(0.0f);
    if (SceneLoadingService* service = _sceneLoadingService.Get())
        _progressConnection = service->OnLoadingProgress.Subscribe([this](float p) { OnLoadingProgress(p); });
    Engine::Routine sdkReady = WaitForSdk();
    co_await sdkReady;
    // The wait also ends on a time-out, in which case neither the game point nor the consent
    // request is sent.
    if (Brisvane::initialized)
    {
        GamePointAnalytics::Send("MainMenu");
        // Asks for consent until it is given; the window outlives this scene.
        GdprManager::init();
    }
}

void SplashScreenController::LoadGame()
{
    StartRoutine(LoadGameRoutine());
}

Engine::Routine SplashScreenController::LoadGameRoutine()
{
    // Hidden before the first wait, so that a second press cannot start this routine again while
    // it is suspended.
    if (Engine::GameObject* button = startButton.Get())
        button->SetActive(false);
    if (Engine::GameObject* bar = progressBar.Get())
        bar->SetActive(true);
    if (ShaderWarmUpAction* warmUp = _shaderWarmUp.Get())
    {
        Engine::Routine warming = warmUp->OnLoadAction();
        co_await warming;
    }
    // Comes after the warm-up, so the time spent there already counts towards the SDK deadline.
    Engine::Routine sdkReady = WaitForSdk();
    co_await sdkReady;
    if (Brisvane::initialized)
        BrisvaneManager::LogGameLoadTime();
    // The service runs the load itself: this screen is destroyed by the load it asks for.
    // A new player learns the controls on the tutorial course first; its final zone stores "Tutorial".
    const bool tutorialDone = _saveLoadService != nullptr &&
                              _saveLoadService->KeyExists(TutorialSceneController::TutorialSaveKey) &&
                              _saveLoadService->Load<bool>(TutorialSceneController::TutorialSaveKey).value_or(false);
    // The town needs a stored value of true. No save service, no key, or a value that cannot be
    // loaded all lead to the tutorial.
    if (SceneLoadingService* service = _sceneLoadingService.Get())
        service->LoadScene(tutorialDone ? SceneLoadingService::SceneType::TownScene
                                        : SceneLoadingService::SceneType::TutorialScene);
    else
        Engine::Log::Error("[SplashScreenController] No scene-loading service; the town cannot be loaded");
}

void SplashScreenController::OnLoadingProgress(float progress)
{
    SetFill(progress);
}

void SplashScreenController::SetFill(float amount)
{
    // Out-of-range progress is limited, so 1.2 is kept as 1. The value is stored even without a
    // fill image, so FillAmount stays correct.
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    if (Engine::Image* fill = progressFill.Get())
        fill->SetFillAmount(_fillAmount);
}

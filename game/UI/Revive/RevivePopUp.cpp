/*
 * Runs a timed offer that ends either in PlayerHealth::Revive or in ReviveService::FailedRevive.
 * The service's event leads to Open, which picks the button and registers TimerCoroutine under
 * TIMER_ID. A free press goes straight to Revive, while an ad press goes through ReviveButton and
 * OnAdWatched first. _offerOpen tells whether the offer can still be taken, and _waitingForAd
 * holds the countdown still.
 */
#include "UI/Revive/RevivePopUp.h"

#include "AdsService/AdsService.h"

#include "GameSystems/CoroutineService/CoroutineService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "PublisherSDK/Brisvane.h"
#include "UI/Revive/ReviveService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(RevivePopUp)

void RevivePopUp::Construct(PlayerHealth* playerHealth, ReviveService* reviveService,
                            CoroutineService* coroutineService, PlayerLocalDataManager* playerLocalDataManager,
                            AdsService* adsService)
{
    _adsService = adsService;
    _playerHealth = playerHealth;
    _reviveService = reviveService;
    _coroutineService = coroutineService;
    _playerLocalDataManager = playerLocalDataManager;
}

void RevivePopUp::Serialize(Engine::Archive& archive)
{
    archive.Field("canvasGroup", canvasGroup);
    archive.Field("timerText", timerText);
    archive.Field("fillImage", fillImage);
    archive.Field("freeRevive", freeRevive);
    archive.Field("adRevive", adRevive);
    archive.Field("time", time);
}

void RevivePopUp::Start()
{
    if (_reviveService != nullptr)
        _connections.emplace_back(_reviveService->ShowRevivePopUp.Subscribe([this] { Open(); }));
    // Wires a button found on the given object; an unassigned object or one without a Button is
    // skipped.
    auto listen = [this](const Engine::Ref<Engine::GameObject>& object, void (RevivePopUp::*action)())
    {
        if (Engine::GameObject* target = object.Get())
            if (auto* button = target->GetComponent<Engine::Button>())
                _connections.emplace_back(button->OnClick.Subscribe([this, action] { (this->*action)(); }));
    };
    listen(freeRevive, &RevivePopUp::Revive);
    listen(adRevive, &RevivePopUp::ReviveButton);
    SetShown(false);
}

void RevivePopUp::OnDestroy()
{
    *_self = nullptr;
    _connections.clear();
}

void RevivePopUp::SetShown(bool shown)
{
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        group->GetGameObject().SetActive(shown);
}

void RevivePopUp::Open()
{
    // With no player record the purchase counts as not made and the ad button appears.
    const bool free = _playerLocalDataManager != nullptr && _playerLocalDataManager->Data().GrandNoAdsPurchased;
    if (Engine::GameObject* button = freeRevive.Get())
        button->SetActive(free);
    if (Engine::GameObject* button = adRevive.Get())
        button->SetActive(!free);
    SetShown(true);
    _offerOpen = true;
    _waitingForAd = false;
    if (CoroutineService* routines = _coroutineService.Get())
        routines->AddCoroutine(TIMER_ID, TimerCoroutine());
}

Engine::Routine RevivePopUp::TimerCoroutine()
{
    // A time of zero or less skips the loop and fails the revive at once, so the division below
    // only runs with a positive time.
    float remaining = time;
    while (remaining > 0.0f)
    {
        // The ad covers the game; its time is not the player's.
        if (!_waitingForAd)
        {
            // With time at 10 and 7.6 s left, the text reads 8 and the fill is 0.76.
            remaining -= GetWorld().GetTime().DeltaTime();
            if (Engine::Text* text = timerText.Get())
                text->SetText(fmt::format("{:.0f}", remaining));
            if (Engine::Image* fill = fillImage.Get())
                fill->SetFillAmount(remaining / time);
        }
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
    // Cleared first, so an ad result arriving from here on is ignored.
    _offerOpen = false;
    SetShown(false);
    // Forgets its id first, so the next offer can register the countdown again.
    if (CoroutineService* routines = _coroutineService.Get())
        routines->RemoveCoroutine(TIMER_ID);
    if (_reviveService != nullptr)
        _reviveService->FailedRevive();
}

void RevivePopUp::ReviveButton()
{
    // Without the second check, another press while an ad is pending would ask for another ad.
    if (!_offerOpen || _waitingForAd)
        return;
    _waitingForAd = true;
    std::weak_ptr<RevivePopUp*> self = _self;
    auto onWatched = [self](bool watched)
    {
        // The lock fails once the pop-up's memory is released, and the inner pointer is null once
        // OnDestroy has run; either way the result is dropped.
        if (auto popUp = self.lock(); popUp && *popUp != nullptr)
            (*popUp)->OnAdWatched(watched);
    };
    // The ad policy stops the interstitial timer around the ad; without it the SDK is asked directly.
    if (_adsService != nullptr)
        _adsService->ShowRewarded(BrisvaneConfig::AD_REVIVE, onWatched);
    else
        Brisvane::ShowRewarded(BrisvaneConfig::AD_REVIVE, onWatched);
}

void RevivePopUp::OnAdWatched(bool adWatched)
{
    // An unfinished ad only lets the countdown move again from where it stopped; the player may
    // press once more.
    _waitingForAd = false;
    if (adWatched && _offerOpen)
        Revive();
}

void RevivePopUp::Revive()
{
    if (!_offerOpen)
        return;
    // Closed before the bird is revived, so a repeated press or late ad result cannot revive
    // twice.
    _offerOpen = false;
    _waitingForAd = false;
    if (CoroutineService* routines = _coroutineService.Get())
        routines->RemoveCoroutine(TIMER_ID);
    if (_playerHealth != nullptr)
        _playerHealth->Revive();
    SetShown(false);
}

void RevivePopUp::Close()
{
    SetShown(false);
}

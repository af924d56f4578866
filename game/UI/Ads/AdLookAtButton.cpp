/*
 * Turns time spent aiming into a reward. The hover callbacks set _hovering, and Update reads it to
 * advance the fill until InstaFill latches _completed. InstaFill then either fires OnFilled
 * directly or requests a rewarded ad, whose callback ends in AdWatched. Grab presses, touches and
 * scene bindings lead to the same InstaFill, and the latch is cleared by an Update without hover
 * or by OnDisable.
 */
#include "UI/Ads/AdLookAtButton.h"

#include "AdsService/AdsService.h"
#include "AdsService/Purchasing/GamePurchaser.h"
#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GameSystems/SateliteService/SateliteService.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Image.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(AdLookAtButton)

void AdLookAtButton::Construct(IPlayerInputFacade* inputFacade, SateliteService* sateliteService,
                               DebugService* debugService, GamePurchaser* gamePurchaser, AdsService* adsService)
{
    // Null services are tolerated: no connection service counts as online, no debug service as ads
    // on, no purchaser as not owning no-ads.
    _inputFacade = inputFacade;
    _sateliteService = sateliteService;
    _debugService = debugService;
    _gamePurchaser = gamePurchaser;
    _adsService = adsService;
}

void AdLookAtButton::Serialize(Engine::Archive& archive)
{
    archive.Field("canvas", canvas);
    archive.Field("fillImage", fillImage);
    archive.Field("adIcon", adIcon);
    archive.Field("noConnectionSprite", noConnectionSprite);
    archive.Field("adSprite", adSprite);
    archive.Field("skipAdWithNoAds", skipAdWithNoAds);
    archive.Field("ignoreOnScreenAdButton", ignoreOnScreenAdButton);
    archive.Field("secondsToFill", secondsToFill);
    archive.Field("adId", adId);
}

void AdLookAtButton::Start()
{
    ShowCanvas(false);
    if (_inputFacade != nullptr)
        _grabConnection = _inputFacade->GrabPressed().Subscribe([this] { OnPress(); });
}

void AdLookAtButton::OnDestroy()
{
    // The subscription's lambda holds a bare this, so it must not outlive the button.
    _grabConnection = {};
}

// Update does not run while disabled, so the reset it makes on leaving is repeated here; _hovering
// keeps its value.
void AdLookAtButton::OnDisable()
{
    _fill = 0.0f;
    ShowCanvas(false);
    _completed = false;
}

bool AdLookAtButton::InternetIsOn() const
{
    return _sateliteService == nullptr || _sateliteService->InternetAvailable();
}

bool AdLookAtButton::SkipAd() const
{
    const bool grand = _gamePurchaser != nullptr && _gamePurchaser->GrandNoAdsPurchased();
    const bool adsOn = _debugService == nullptr || _debugService->AdsToggle;
    // The debug switch skips ads whatever skipAdWithNoAds says, while a purchase counts only where
    // that flag is set.
    return (skipAdWithNoAds && grand) || !adsOn;
}

void AdLookAtButton::Update()
{
    if (!_hovering)
    {
        _fill = 0.0f;
        ShowCanvas(false);
        _completed = false;
        return;
    }
    if (_completed)
        return;
    // The remote switch hides just the world canvas; the fill advances either way, because
    // ScreenSpaceAdButton reads it.
    if (!BrisvaneConfig::remoteConfig.ScreenAdButton)
        ShowCanvas(true);
    FillStep();
}

void AdLookAtButton::FillStep()
{
    // Going offline pauses the fill without clearing it, so it resumes where it stood. A skip
    // needs no ad and therefore no connection.
    if (!InternetIsOn() && !SkipAd())
    {
        SetNoConnectionVisual();
        return;
    }
    SetConnectionVisual();
    _fill += GetWorld().GetTime().DeltaTime();
    // With 3 seconds to fill, 1.5 seconds of aiming shows 0.5. Zero seconds avoids the division,
    // shows a full ring and completes in this same step.
    if (Engine::Image* ring = fillImage.Get())
        ring->SetFillAmount(secondsToFill > 0 ? std::min(1.0f, _fill / SecondsToFill()) : 1.0f);
    if (_fill >= SecondsToFill())
        InstaFill();
}

void AdLookAtButton::InstaFill()
{
    // Latched before any handler or ad runs, so a press arriving meanwhile is refused. An ad left
    // unwatched does not release it: the paw has to leave and aim again.
    _completed = true;
    ShowCanvas(false);
    if (SkipAd())
    {
        OnFilled.Invoke();
        return;
    }
    if (_adsService == nullptr)
        return;
    // The ad may finish after the button is gone, so the callback holds a reference it can test
    // instead of this.
    Engine::Ref<AdLookAtButton> self(this);
    _adsService->ShowRewarded(adId,
                              [self](bool watched)
                              {
                                  if (AdLookAtButton* button = self.Get())
                                      button->AdWatched(watched);
                              });
}

void AdLookAtButton::AdWatched(bool watched)
{
    if (watched)
        OnFilled.Invoke();
}

void AdLookAtButton::OnPress()
{
    // One reward per aim: a press on a filled button would start another ad, or pay again.
    if (_hovering && !_completed && Enabled() && (InternetIsOn() || SkipAd()))
        InstaFill();
}

void AdLookAtButton::OnButtonPressTouch()
{
    OnPress();
}

void AdLookAtButton::OnClick()
{
    // Unlike OnPress, this asks for neither hover nor an enabled button.
    if (!_completed && (InternetIsOn() || SkipAd()))
        InstaFill();
}

void AdLookAtButton::OnHover()
{
    _hovering = true;
    OnHoverEvent.Invoke();
}

void AdLookAtButton::OnDeHover()
{
    _hovering = false;
    OnDeHoverEvent.Invoke();
}

void AdLookAtButton::SetNoConnectionVisual()
{
    SetIcon(noConnectionSprite);
}

void AdLookAtButton::SetConnectionVisual()
{
    SetIcon(adSprite);
}

// Icons are told apart by address, so callers must pass the sprite fields themselves; a copy would
// count as a new icon and load again.
void AdLookAtButton::SetIcon(const Engine::AssetPath& sprite)
{
    // Loaded only when the icon changes, not every frame of the fill.
    if (_shownIcon == &sprite)
        return;
    _shownIcon = &sprite;
    if (Engine::Image* icon = adIcon.Get(); icon != nullptr && !sprite.Empty())
        icon->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(sprite.Path));
}

void AdLookAtButton::ShowCanvas(bool shown)
{
    // Update calls this every frame, so the object is touched only when its state differs.
    if (Engine::GameObject* target = canvas.Get(); target != nullptr && target->ActiveSelf() != shown)
        target->SetActive(shown);
}

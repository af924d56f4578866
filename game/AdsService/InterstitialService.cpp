/*
 * Runs a wait-and-check loop for gameplay interstitials, and beside it keeps the banner and the
 * HUD inset up to date. Start reads the remote cooldown and begins the loop. InterstisialShow
 * waits, checks the ad conditions, and either raises ShowInterstisial and ends, or notes the
 * reason and waits again. Once it has ended, StartTimer must be called for the next ad. LateUpdate
 * handles the banner separately, by comparing the debug switch with _bannerAdsOn.
 */
#include "AdsService/InterstitialService.h"

#include "AdsService/AdsService.h"
#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneAds.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(InterstitialService)

namespace
{
const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}
} // namespace

void InterstitialService::Serialize(Engine::Archive& archive)
{
    archive.Field("interstitialDelaySeconds", interstitialDelaySeconds);
    archive.Field("hudSafeArea", hudSafeArea);
}

bool InterstitialService::AdsOn() const
{
    return _debugService == nullptr || _debugService->AdsToggle;
}

void InterstitialService::Start()
{
    ApplyBanner(AdsOn());
    // The remote value replaces the one from scene data, and is read before StartTimer so that the
    // first wait uses it.
    interstitialDelaySeconds = static_cast<float>(BrisvaneConfig::remoteConfig.InterstisialCooldown);
    _interstititalDelay.emplace(interstitialDelaySeconds);
    StartTimer(-1.0f);
}

void InterstitialService::LateUpdate()
{
    const bool adsOn = AdsOn();
    if (adsOn != _bannerAdsOn)
        ApplyBanner(adsOn);
    else if (!adsOn && BrisvaneAds::bannerShowing)
        // A show asked for before the banner existed comes true once it is made.
        BrisvaneAds::HideBanner();
    KeepHudAboveBanner();
}

void InterstitialService::ApplyBanner(bool adsOn)
{
    _bannerAdsOn = adsOn;
    if (adsOn && !(_adsService != nullptr && _adsService->IsNoAdsActive()))
        Brisvane::ShowBanner();
    else
    {
        if (!adsOn)
            Engine::Log::Info("[InterstitialService] Ads are switched off in the debug panel: the banner hides");
        BrisvaneAds::HideBanner();
    }
}

void InterstitialService::KeepHudAboveBanner()
{
    Engine::RectTransform* safeArea = hudSafeArea.Get();
    if (safeArea == nullptr)
        return;
    const auto* canvas = safeArea->GetComponentInParent<Engine::Canvas>();
    const float scale = canvas != nullptr && canvas->GetScaleFactor() > 0.0f ? canvas->GetScaleFactor() : 1.0f;
    // The height is divided by the canvas scale because the offsets are in canvas units: 120 at
    // scale 1.5 gives 80.
    const float inset = BrisvaneAds::BannerScreenHeight() / scale;
    if (safeArea->GetOffsetMin().y != inset)
        safeArea->SetOffsetMin({safeArea->GetOffsetMin().x, inset});
}

void InterstitialService::OnDestroy()
{
    CancelForRewarded();
}

void InterstitialService::StartTimer(float overrideDelay)
{
    CancelForRewarded();
    _coroutine = StartRoutine(InterstisialShow(overrideDelay));
}

void InterstitialService::CancelForRewarded()
{
    if (_coroutine)
        StopRoutine(_coroutine);
    _coroutine = {};
}

Engine::Routine InterstitialService::InterstisialShow(float overrideDelay)
{
    // Only the first pass can be forced; after it the loop falls back to the normal cooldown.
    bool forced = overrideDelay > 0.0f;
    for (;;)
    {
        if (forced)
        {
            forced = false;
            // The UI timer is taken off the forced wait: an override of 30 with a timer of 5 waits
            // 25 s. An override shorter than the timer gives 0 and goes straight to the check.
            const float duration =
                std::max(0.0f, overrideDelay - static_cast<float>(BrisvaneConfig::remoteConfig.InterstisialUITimer));
            float elapsed = 0.0f;
            bool cancelled = false;
            while (elapsed < duration)
            {
                // Tested on every frame, which a single long wait could not do, so a rewarded ad
                // or an active no-ads ends the forced wait early.
                const bool noAds = _adsService != nullptr && _adsService->IsNoAdsActive();
                if (Brisvane::isRewardedShowing() || noAds)
                {
                    Engine::Log::Info("[InterstitialService] Forced post-CP interstitial cancelled "
                                      "(rewarded={0}, noAds={1}). Resuming normal flow.",
                                      TrueFalse(Brisvane::isRewardedShowing()), TrueFalse(noAds));
                    cancelled = true;
                    break;
                }
                elapsed += GetWorld().GetTime().DeltaTime();
                Engine::WaitForNextFrame nextFrame;
                co_await nextFrame;
            }
            if (cancelled)
                continue;
        }
        else
        {
            // StartTimer can be called before Start has made the wait; the delay from scene data
            // is used then.
            if (!_interstititalDelay)
                _interstititalDelay.emplace(interstitialDelaySeconds);
            co_await *_interstititalDelay;
        }

        const bool crossPromoShowing = _adsService != nullptr && _adsService->IsCrossPromoShowing();
        // The panel shows "int_gameplay", so its own remote switch and pacing are what count here.
        if (AdsOn() && Brisvane::InterstitialAvailable(BrisvaneConfig::AD_GAMEPLAY_INT) && !crossPromoShowing)
        {
            _lastNoShowReason.clear();
            _coroutine = {};
            if (!ShowInterstisial.HasHandlers())
            {
                // Nobody would count down and clear the flag: keep waiting instead of blocking the ads for good.
                Engine::Log::Warning("[InterstitialService] No countdown panel listens; the interstitial waits");
                continue;
            }
            // Set before the event is raised, so listeners already see it when they are called.
            IsInterstitialInProgress = true;
            ShowInterstisial.Invoke();
            co_return;
        }
        // Logged only when it changes: five failed checks in a row for the same reason write one
        // line.
        const std::string reason = GetNoShowReason();
        if (reason != _lastNoShowReason)
        {
            Engine::Log::Info("[InterstitialService] Interstitial not shown: {}.", reason);
            _lastNoShowReason = reason;
        }
    }
}

// Names the first cause that holds, in the order tested. The timing gate is named only once the
// SDK is initialised and an ad is ready, so it is not confused with a missing ad.
std::string InterstitialService::GetNoShowReason() const
{
    if (!AdsOn())
        return "Debug AdsToggle off";
    if (_adsService != nullptr && _adsService->IsCrossPromoShowing())
        return "Cross-promo showing";
    if (!Brisvane::initialized)
        return "SDK not initialized";
    if (!BrisvaneAds::InterstitialReady())
        return "Creative not ready (no fill)";
    if (!Brisvane::InterstitialAvailable(BrisvaneConfig::AD_GAMEPLAY_INT))
        return "SDK timing gate not open";
    return "Unknown (placement not available)";
}

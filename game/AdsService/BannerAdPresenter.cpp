/*
 * Polls the debug panel's ads switch each frame and shows or hides the banner when it changes.
 * Start applies the first state, and Apply records it in _adsOn, which Update compares with the
 * switch to find a change. The HUD inset is worked out again each frame, so it follows the
 * banner's height without a signal from the ad layer.
 */
#include "AdsService/BannerAdPresenter.h"

#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

BIRDTOWN_REGISTER_COMPONENT(BannerAdPresenter)

bool BannerAdPresenter::PlayerHasNoAds() const
{
    if (BrisvaneManager::noAds)
        return true;
    return _playerData != nullptr && (_playerData->Data().NoAdsPurchased || _playerData->Data().GrandNoAdsPurchased);
}

void BannerAdPresenter::Serialize(Engine::Archive& archive)
{
    archive.Field("hudSafeArea", _hudSafeArea);
}

void BannerAdPresenter::Start()
{
    Apply(_debugService == nullptr || _debugService->AdsToggle);
}

void BannerAdPresenter::Update()
{
    const bool adsOn = _debugService == nullptr || _debugService->AdsToggle;
    if (adsOn != _adsOn)
        Apply(adsOn);
    else if (!adsOn && BrisvaneAds::bannerShowing)
        // A show asked for before the banner existed comes true once it is made.
        BrisvaneAds::HideBanner();
    KeepHudAboveBanner();
}

void BannerAdPresenter::KeepHudAboveBanner()
{
    Engine::RectTransform* safeArea = _hudSafeArea.Get();
    if (safeArea == nullptr)
        return;
    const auto* canvas = safeArea->GetComponentInParent<Engine::Canvas>();
    // The banner's height is divided by the canvas scale to get canvas units: 150 at scale 2 gives
    // an inset of 75. Without a canvas, or with a scale of 0, the divisor is 1.
    const float scale = canvas != nullptr && canvas->GetScaleFactor() > 0.0f ? canvas->GetScaleFactor() : 1.0f;
    const float inset = BrisvaneAds::BannerScreenHeight() / scale;
    // Written only when it differs, and the left offset is kept.
    if (safeArea->GetOffsetMin().y != inset)
        safeArea->SetOffsetMin({safeArea->GetOffsetMin().x, inset});
}

void BannerAdPresenter::Apply(bool adsOn)
{
    _adsOn = adsOn;
    if (adsOn && !PlayerHasNoAds())
        BrisvaneManager::ShowBanner();
    else
    {
        if (!adsOn)
            Engine::Log::Info("[BannerAdPresenter] Ads are switched off in the debug panel: the banner hides");
        BrisvaneAds::HideBanner();
    }
}

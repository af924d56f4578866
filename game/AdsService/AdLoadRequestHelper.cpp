/*
 * Flattens an ad and its interstitial configuration into one load request. The look settings are
 * first copied into four separate shared records, then passed on with the addresses, ids, delays
 * and flags.
 */
#include "AdsService/AdLoadRequestHelper.h"

using namespace Zandori::AdService;
using namespace Zandori::AdService::Core::Interstitials;

AdLoadRequest AdLoadRequestHelper::CreateAdLoadRequest(const Models::AdEntity& adEntity,
                                                       const Models::AdConfig& adConfig, const std::string& clickUrl,
                                                       const std::string& orientation, bool isRewarded)
{
    const Models::InterstitialModels::InterstitialConfig& interstitial = adConfig.InterstitialConfig();
    const auto& v = interstitial.Visuals;
    // These records are filled by position, not by name, so the values must follow the field order
    // of each struct. Reordering fields of the same type there would mix up the settings here
    // without a compile error.
    auto getButton = std::make_shared<AdRequestGetButton>(
        AdRequestGetButton{v.GetButton.Text, v.GetButton.ButtonColor, v.GetButton.WidthDp, v.GetButton.HeightDp,
                           v.GetButton.TextSizeSp, v.GetButton.CornerRadiusDp, v.GetButton.TextColor});
    auto popupCard = std::make_shared<AdRequestPopupCard>(
        AdRequestPopupCard{v.PopupCard.BackgroundColor, v.PopupCard.CornerRadiusDp});
    auto controls = std::make_shared<AdRequestControls>(
        AdRequestControls{v.Controls.DisablePulse, v.Controls.DisableRewardCountdown, v.Controls.DisableMuteButton,
                          v.Controls.DisableSkipButton, v.Controls.DisablePopupBackground});
    auto rewardTexts = std::make_shared<AdRequestRewardTexts>(AdRequestRewardTexts{
        v.RewardTexts.RewardCountdownText, v.RewardTexts.RewardEarnedText, v.RewardTexts.RewardTextSize,
        v.RewardTexts.RewardTextColor, v.RewardTexts.OpenStoreButtonText});
    // The asset and address come from the ad, the store ids and delays from the configuration, and
    // the click address from the caller. Both the iOS store id and the Android bundle id are
    // passed whatever the platform. The four delays go in the order close, install popup, skip,
    // pulse.
    return AdLoadRequest(adEntity.Asset(), adEntity.OrigAssetId(), adEntity.Url(), clickUrl, interstitial.IosStoreId,
                         adConfig.Bundles().AndroidBundleId, orientation, isRewarded, interstitial.CloseButtonDelaySec,
                         interstitial.InstallPopupDelaySec, interstitial.SkipButtonDelaySec,
                         interstitial.PulseStartDelaySec, interstitial.IsFlowB, getButton, popupCard, controls,
                         rewardTexts);
}

#pragma once
// What a show hands to the ad activity bridge, built from the unit's record at show time.

#include "AdNetwork/Core/Interstitials/AdRequestLooks.h"

#include <memory>
#include <string>

namespace Zandori::AdService::Core::Interstitials
{

struct ShowAdRequest
{
    std::string MediaPath, ClickUrl, IconPath, AppId, BundleId, Orientation;
    bool IsRewarded = false;
    int32_t CloseButtonDelay = 0, PopupPeekDelay = 0, SkipButtonDelay = 0, PulseStartDelay = 0;
    std::shared_ptr<const AdRequestGetButton> GetButton;
    std::shared_ptr<const AdRequestPopupCard> PopupCard;
    std::shared_ptr<const AdRequestControls> Controls;
    std::shared_ptr<const AdRequestRewardTexts> RewardTexts;
    bool IsFlowB = false;
};

} // namespace Zandori::AdService::Core::Interstitials

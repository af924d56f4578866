#pragma once
// The SDK's record of one ad unit of one kind: what its last load asked for, where its creative
// is cached and whether it is fetching, ready or showing. The creative cache clears IsReady and
// CachedVideoPath when it deletes the file. Main thread.

#include "AdNetwork/Core/Interstitials/AdRequestLooks.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Zandori::AdService::Core::Interstitials
{

class AdUnitState
{
public:
    using Clock = std::chrono::system_clock;

    std::string AdUnitId;
    bool IsFetching = false;
    bool IsReady = false;
    bool IsShowing = false;
    std::optional<Clock::time_point> LastFetchTime;
    std::optional<Clock::time_point> LastShowTime;
    std::string CachedVideoPath;
    std::string CachedIconPath;
    // What the last load asked for, handed to the activity at show time.
    std::string ClickUrl, MediaUrl, AppId, BundleId, Orientation;
    bool IsFlowB = false;
    bool IsRewarded = false;
    int32_t CloseButtonDelay = 0, PopupPeekDelay = 0, SkipButtonDelay = 0, PulseStartDelay = 0;
    std::shared_ptr<const AdRequestGetButton> GetButton;
    std::shared_ptr<const AdRequestPopupCard> PopupCard;
    std::shared_ptr<const AdRequestControls> Controls;
    std::shared_ptr<const AdRequestRewardTexts> RewardTexts;

    // Forgets the cached creative and every flag; what the last load asked for stays.
    void Reset()
    {
        CachedVideoPath.clear();
        IsFetching = false;
        IsReady = false;
        IsShowing = false;
        CachedIconPath.clear();
        MediaUrl.clear();
    }
};

} // namespace Zandori::AdService::Core::Interstitials

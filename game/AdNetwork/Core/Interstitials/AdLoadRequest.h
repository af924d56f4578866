#pragma once
// What to load into one ad unit: the creative's id and address, where a click leads, the
// advertised app, and the presentation settings handed to the ad activity at show time.
// Checked when built (Validate). Immutable value; the looks are shared, never changed.

#include "AdNetwork/Core/Interstitials/AdRequestLooks.h"

#include <memory>
#include <string>

namespace Zandori::AdService::Core::Interstitials
{

class AdLoadRequest
{
public:
    AdLoadRequest(std::string adUnitId, std::string origAssetId, std::string mediaUrl, std::string clickUrl,
                  std::string appId, std::string bundleId, std::string orientation, bool isRewarded,
                  int32_t closeButtonDelay, int32_t popupPeekDelay, int32_t skipButtonDelay, int32_t pulseStartDelay,
                  bool isFlowB, std::shared_ptr<const AdRequestGetButton> getButton = nullptr,
                  std::shared_ptr<const AdRequestPopupCard> popupCard = nullptr,
                  std::shared_ptr<const AdRequestControls> controls = nullptr,
                  std::shared_ptr<const AdRequestRewardTexts> rewardTexts = nullptr);

    // Throws Engine::ArgumentException at the first failed check.
    static void Validate(const std::string& adUnitId, const std::string& origAssetId, const std::string& mediaUrl,
                         const std::string& clickUrl, const std::string& appId, const std::string& bundleId,
                         const std::string& orientation);
    static bool IsHttpUrl(const std::string& url);
    // The creative may be fetched only from such an address.
    static bool IsHttpsUrl(const std::string& url);
    std::string ToString() const;

    std::string AdUnitId, OrigAssetId, MediaUrl, ClickUrl, AppId, BundleId, Orientation;
    bool IsRewarded = false;
    bool IsFlowB = false;
    int32_t CloseButtonDelay = 0, PopupPeekDelay = 0, SkipButtonDelay = 0, PulseStartDelay = 0;
    std::shared_ptr<const AdRequestGetButton> GetButton;
    std::shared_ptr<const AdRequestPopupCard> PopupCard;
    std::shared_ptr<const AdRequestControls> Controls;
    std::shared_ptr<const AdRequestRewardTexts> RewardTexts;
};

} // namespace Zandori::AdService::Core::Interstitials

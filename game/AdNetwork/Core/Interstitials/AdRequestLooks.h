#pragma once
// Look records of a full-screen ad as the caller fills them: get button, pop-up card, control
// switches and reward texts. The SDK never reads them; the bridge turns them into extras.

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::AdService::Core::Interstitials
{

enum class AdType
{
    Interstitial = 0,
    Rewarded = 1,
    Playable = 2,
};

struct AdRequestGetButton
{
    std::string Text;
    std::string ButtonColor;
    std::optional<int32_t> WidthDp, HeightDp, TextSizeSp, CornerRadiusDp;
    std::string TextColor;
};

struct AdRequestPopupCard
{
    std::string BackgroundColor;
    std::optional<int32_t> CornerRadiusDp;
};

struct AdRequestControls
{
    bool DisablePulse = false, DisableRewardCountdown = false, DisableMuteButton = false, DisableSkipButton = false,
         DisablePopupBackground = false;
};

struct AdRequestRewardTexts
{
    std::string RewardCountdownText;
    std::string RewardEarnedText;
    int32_t RewardTextSizeSp = 0;
    std::string RewardTextColor;
    std::string OpenStoreButtonText;
};

} // namespace Zandori::AdService::Core::Interstitials

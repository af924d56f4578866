#pragma once
// The look of the full-screen presentation: switches of its controls, the reward-flow texts,
// the get button and the pop-up card, passed on to the ad activity as the network sent them.

#include <string>

namespace Zandori::AdService::Models::InterstitialModels
{

struct ControlsConfig
{
    bool DisablePulse = false;
    bool DisableRewardCountdown = false;
    bool DisableMuteButton = false;
    bool DisableSkipButton = false;
    bool DisablePopupBackground = false;
};

struct RewardTextVisualsConfig
{
    std::string RewardCountdownText;
    std::string RewardEarnedText;
    int RewardTextSize = 0;
    std::string RewardTextColor;
    std::string OpenStoreButtonText;
};

struct GetButtonConfig
{
    std::string Text;
    std::string ButtonColor;
    int WidthDp = 0;
    int HeightDp = 0;
    int TextSizeSp = 0;
    int CornerRadiusDp = 0;
    std::string TextColor;
};

struct PopupCardConfig
{
    std::string BackgroundColor;
    int CornerRadiusDp = 0;
};

struct InterstitialVisualsConfig
{
    ControlsConfig Controls;
    RewardTextVisualsConfig RewardTexts;
    GetButtonConfig GetButton;
    PopupCardConfig PopupCard;
};

} // namespace Zandori::AdService::Models::InterstitialModels

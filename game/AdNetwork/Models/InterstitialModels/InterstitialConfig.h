#pragma once
// The full-screen presentation of a house ad: whether it is on, its flow, the promoted app's
// iOS store id, the delays of its controls in seconds and its look.

#include "AdNetwork/Models/InterstitialModels/InterstitialVisualsConfig.h"

#include <string>

namespace Zandori::AdService::Models::InterstitialModels
{

struct InterstitialConfig
{
    bool Enabled = false;
    bool IsFlowB = false;
    std::string IosStoreId;
    int CloseButtonDelaySec = 0;
    int InstallPopupDelaySec = 0;
    int SkipButtonDelaySec = 0;
    int PulseStartDelaySec = 0;
    InterstitialVisualsConfig Visuals;
};

} // namespace Zandori::AdService::Models::InterstitialModels

#pragma once
// Which balance the game plays, read from the remote game configuration held by BrisvaneConfig. Read once
// by the systems that switch on it, when their scene starts. Main thread only.

#include "GameSystems/RemoteConfig/BrisvaneConfig.h"

class BalanceVariant
{
public:
    // True (the default) selects the legacy wanted level: calm-down whenever the bird is unseen.
    static bool UseLegacyWanted() { return BrisvaneConfig::remoteConfig.UseLegacyBalance; }
};

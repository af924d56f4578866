#pragma once
// Holds the game's part of the remote configuration for every reader. Only the holder exists so far: the
// publisher SDK's start-up that fills it comes later, so readers see the defaults. Main thread only.

#include "AdsService/RemoteGameConfig.h"

class BrisvaneConfig
{
public:
    static inline RemoteGameConfig remoteConfig;
};

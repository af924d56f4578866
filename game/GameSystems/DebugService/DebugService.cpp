#include "GameSystems/DebugService/DebugService.h"

#include "AdsService/BrisvaneConfig.h"

void DebugService::Initialize()
{
    DebugOn = BrisvaneConfig::remoteConfig.DebugOn;
}

#include "GameSystems/DebugService/DebugService.h"

#include "AdsService/BrisvaneConfig.h"

#include "engine/runtime/Runtime.h"

void DebugService::Construct(Engine::Runtime& runtime)
{
    _flight = FlightTuningRecord::Load(runtime.Assets());
}

void DebugService::Initialize()
{
    DebugOn = BrisvaneConfig::remoteConfig.DebugOn;
}

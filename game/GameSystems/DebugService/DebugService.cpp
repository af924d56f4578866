/*
 * Loads the flight speeds when constructed by injection, then copies the remote debug flag at
 * initialisation.
 */
#include "GameSystems/DebugService/DebugService.h"

#include "GameSystems/RemoteConfig/BrisvaneConfig.h"

#include "engine/runtime/Runtime.h"

void DebugService::Construct(Engine::Runtime& runtime)
{
    _flight = FlightTuningRecord::Load(runtime.Assets());
}

void DebugService::Initialize()
{
    DebugOn = BrisvaneConfig::remoteConfig.DebugOn;
}

/*
 * Deactivates its own object at start unless a debug service is present with DebugOn set.
 */
#include "GameSystems/DebugService/DebugOnlyObject.h"

#include "GameSystems/DebugService/DebugService.h"

#include "engine/core/GameObject.h"

BIRDTOWN_REGISTER_COMPONENT(DebugOnlyObject)

void DebugOnlyObject::Start()
{
    if (_debugService == nullptr || !_debugService->DebugOn)
        GetGameObject().SetActive(false);
}

#include "GameSystems/RaycastFactory/RaycastQuery.h"

RaycastQuery DefaultRaycastQuery()
{
    return [](const RaycastCommand&, RaycastHit& hit) { hit = RaycastHit(); };
}

#include "GeneralTools/OverlapSphereFactory/OverlapSphereQuery.h"

OverlapSphereQuery DefaultOverlapSphereQuery()
{
    return [](const OverlapSphereCommand&, std::span<ColliderHit>) { return 0; };
}

/*
 * Tests one receiver against one event's squared radius; a NaN position compares false, so it
 * never matches.
 */
#include "GameSystems/QueriedEventSystem/CheckDistanceJob.h"

namespace Velmora::QES
{

void CheckDistanceJob::Execute(int receiverIndex) const
{
    Engine::Vector3 offset = receiverPositions[static_cast<size_t>(receiverIndex)] - position;
    if (Engine::Dot(offset, offset) <= radiusSq)
        sortedReceivers.AddNoResize({receiverIndex, 0});
}

} // namespace Velmora::QES

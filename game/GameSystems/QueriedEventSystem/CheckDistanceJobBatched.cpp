#include "GameSystems/QueriedEventSystem/CheckDistanceJobBatched.h"

namespace Velmora::QES
{

void CheckDistanceJobBatched::Execute(int receiverIndex) const
{
    const Engine::Vector3 position = receiverPositions[static_cast<size_t>(receiverIndex)];
    for (const NativeSpatialEvent& spatialEvent : spatialEvents)
    {
        Engine::Vector3 offset = position - spatialEvent.eventPosition;
        // Squared on both sides: no root, and a receiver exactly on the radius is inside.
        if (Engine::Dot(offset, offset) <= spatialEvent.eventRadius * spatialEvent.eventRadius)
            sortedReceivers.AddNoResize({receiverIndex, spatialEvent.eventTypeIndex});
    }
}

} // namespace Velmora::QES

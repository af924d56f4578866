/*
 * Developer trigger that sends a shot event from this object's position, using the radius from
 * scene data. It does nothing until Construct has supplied the event system.
 */
#include "GameSystems/QueriedEventSystem/DebugSendShootEvent.h"

#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GameSystems/QueriedEventSystem/ShootEventMessage.h"

#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

namespace Velmora::QES
{

BIRDTOWN_REGISTER_COMPONENT(DebugSendShootEvent)

void DebugSendShootEvent::Construct(QueriedEventSystem& queriedEventSystem)
{
    _queriedEventSystem = &queriedEventSystem;
}

void DebugSendShootEvent::Serialize(Engine::Archive& archive)
{
    archive.Field("_radius", _radius);
}

void DebugSendShootEvent::SendShootEvent()
{
    QueriedEventSystem* system = _queriedEventSystem.Get();
    if (system == nullptr)
        return;
    // A local copy serves both the event and its message, so the order in which the arguments are
    // evaluated does not matter.
    Engine::Vector3 position = GetTransform().GetPosition();
    system->SendSpatialEvent(position, _radius,
                             std::make_unique<ShootEventMessage>(position, GetWorld().GetTime().GameTime()));
}

} // namespace Velmora::QES

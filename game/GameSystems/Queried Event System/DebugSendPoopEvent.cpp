/*
 * Developer trigger that passes a PoopedEventMessage to the event system, with a radius taken from
 * scene data. Construct has to supply the system first; while the reference gives null,
 * SendShootEvent returns before making a message. Ownership of the message moves to the system.
 */
#include "GameSystems/Queried Event System/DebugSendPoopEvent.h"

#include "GameSystems/Queried Event System/PoopedEventMessage.h"
#include "GameSystems/Queried Event System/QueriedEventSystem.h"

#include "engine/serialization/Archive.h"

namespace Velmora::QES
{

BIRDTOWN_REGISTER_COMPONENT(DebugSendPoopEvent)

void DebugSendPoopEvent::Construct(QueriedEventSystem& queriedEventSystem)
{
    _queriedEventSystem = &queriedEventSystem;
}

void DebugSendPoopEvent::Serialize(Engine::Archive& archive)
{
    archive.Field("_radius", _radius);
}

void DebugSendPoopEvent::SendShootEvent()
{
    QueriedEventSystem* system = _queriedEventSystem.Get();
    if (system == nullptr)
        return;
    auto message = std::make_unique<PoopedEventMessage>();
    message->poopedPosition = GetTransform().GetPosition();
    system->SendSpatialEvent(message->poopedPosition, _radius, std::move(message));
}

} // namespace Velmora::QES

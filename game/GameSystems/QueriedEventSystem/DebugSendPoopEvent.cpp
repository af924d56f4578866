#include "GameSystems/QueriedEventSystem/DebugSendPoopEvent.h"

#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"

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
    // The position is copied out first: the message may be moved from before another argument is read.
    const Engine::Vector3 position = GetTransform().GetPosition();
    auto message = std::make_unique<PoopedEventMessage>();
    message->poopedPosition = position;
    system->SendSpatialEvent(position, _radius, std::move(message));
}

} // namespace Velmora::QES

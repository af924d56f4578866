/*
 * Developer trigger that builds an explosion message at this object's position and gives it to the
 * event system, which takes ownership. Construct must have supplied the system, and Serialize may
 * replace the default radius.
 */
#include "GameSystems/QueriedEventSystem/DebugInvokeExplosionEvent.h"

#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"

#include "engine/serialization/Archive.h"

namespace Velmora::QES
{

BIRDTOWN_REGISTER_COMPONENT(DebugInvokeExplosionEvent)

void DebugInvokeExplosionEvent::Construct(QueriedEventSystem& queriedEventSystem)
{
    _queriedEventSystem = &queriedEventSystem;
}

void DebugInvokeExplosionEvent::Serialize(Engine::Archive& archive)
{
    archive.Field("_radius", _radius);
}

void DebugInvokeExplosionEvent::Explode()
{
    QueriedEventSystem* system = _queriedEventSystem.Get();
    // Without a system nothing is built or sent, and nothing is logged.
    if (system == nullptr)
        return;
    // The position is copied out first: the message may be moved from before another argument is read.
    const Engine::Vector3 position = GetTransform().GetPosition();
    auto message = std::make_unique<ExplosionEventMessage>();
    message->Position = position;
    message->Force = 1.0f;
    // Negative, so the player's health picks the damage itself.
    message->PlayerDamage = -1.0f;
    system->SendSpatialEvent(position, _radius, std::move(message));
}

} // namespace Velmora::QES

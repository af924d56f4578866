#pragma once
// Sent by the disco-ball projectile when it explodes (its explosion radius); the disco-dance state and drones'
// health hear it. Made by its sender, delivered by QueriedEventSystem on the main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Velmora::QES
{

class DiscoExplosionEventMessage final : public QESEventMessage
{
public:
    // The damage is a whole number kept as a float.
    DiscoExplosionEventMessage(const Engine::Vector3& position, int damage)
        : position(position), damage(static_cast<float>(damage))
    {
    }

    Engine::Vector3 position{0.0f};
    float damage = 0.0f;
    // The disco gun that fired the ball; none when the shooter does not say.
    Engine::Ref<Engine::GameObject> invoker;
};

} // namespace Velmora::QES

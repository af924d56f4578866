#pragma once
// Sent by explosives and rockets when they explode (their explosion radius); the player's, actors', drones' and
// the tank's health, vehicles and breakables hear it. Made by its sender, delivered by QueriedEventSystem on the
// main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/math/Vector.h"

namespace Velmora::QES
{

class ExplosionEventMessage final : public QESEventMessage
{
public:
    Engine::Vector3 Position{0.0f};
    float Force = 0.0f;
    // Damage to the player; negative means the player's health decides.
    float PlayerDamage = -1.0f;
};

} // namespace Velmora::QES

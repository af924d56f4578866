#pragma once
// Hands every water hit it receives to its listeners, unfiltered. Main thread only.

#include "Interactables/WaterGun/IWaterReciever.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class WaterHitReciever final : public Engine::Behaviour, public IWaterReciever
{
public:
    void RecieveWater(Engine::Rigidbody* rigidbody, const Engine::Vector3& point, const Engine::Vector3& direction,
                      float force) override;

    // Body, point, direction, force.
    Engine::Event<Engine::Rigidbody*, Engine::Vector3, Engine::Vector3, float> OnHit;
};

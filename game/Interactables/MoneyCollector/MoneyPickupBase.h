#pragma once
// The contract of a pooled coin: the money pool hands coins out, breakables and knocked-out actors activate them
// at a point with an amount and a launch, and the coin grants its amount when collected. Scene components owned
// by the pool's scene; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

class MoneyPickupBase : public Engine::Behaviour
{
public:
    // Puts the coin at `startPoint` (world) holding `amount`, with `initialForce` as a change of velocity (m/s).
    virtual void Activate(int amount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce) = 0;
    virtual void Collect() = 0;
    // Whether the coin lies in the world, activated and not yet collected.
    virtual bool IsLying() const = 0;
};

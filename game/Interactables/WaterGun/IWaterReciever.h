#pragma once
// Something water acts on: the struck body, the point and direction of the water (world space) and its force
// (the jet's launch speed). Main thread only.

#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
}

class IWaterReciever
{
public:
    virtual ~IWaterReciever() = default;
    virtual void RecieveWater(Engine::Rigidbody* rigidbody, const Engine::Vector3& point,
                              const Engine::Vector3& direction, float force) = 0;
};

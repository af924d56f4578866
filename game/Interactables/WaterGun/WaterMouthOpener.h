#pragma once
// Turns a body when water strikes near its mouth: a hit within `_maxDistance` of the origin's position adds the
// torque -`_torque` x force to the body, as a continuous force (so a steady jet keeps it turned; the body's own
// spring or weight brings it back). Main thread only, in the physics step of the water's source.

#include "Interactables/WaterGun/IWaterReciever.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

class WaterMouthOpener final : public Engine::Behaviour, public IWaterReciever
{
public:
    void Serialize(Engine::Archive& archive) override;
    // The struck body is not used: the opener always turns its own.
    void RecieveWater(Engine::Rigidbody* rigidbody, const Engine::Vector3& point, const Engine::Vector3& direction,
                      float force) override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Transform> _origin;
    Engine::Vector3 _torque{0.0f};
    // Metres.
    float _maxDistance = 1.0f;
};

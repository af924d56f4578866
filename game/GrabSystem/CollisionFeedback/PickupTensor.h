#pragma once
// Gives a held pickup a fixed inertia tensor, so it turns in the paw the same whatever its shape, and hands
// the tensor back to the physics on release. A component on the pickup; main thread, from the grab events.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
}
class Pickup;

class PickupTensor final : public Engine::Behaviour
{
public:
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnGrab();
    void OnUngrab();

    Engine::Ref<Pickup> _pickup;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    // The tensor while held, in the body's principal axes, and those axes' turn as Euler angles in degrees.
    Engine::Vector3 _tensor{1.0f};
    Engine::Vector3 _rotationTensor{0.0f};
    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _ungrabConnection;
};

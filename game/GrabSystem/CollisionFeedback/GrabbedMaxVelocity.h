#pragma once
// Caps a body's linear and angular speed to 10 while its grip is held and lifts the caps on release, so a held
// object cannot be flung about by the paw's joint. A component on the pickup; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Rigidbody;
}
class GripBase;

class GrabbedMaxVelocity final : public Engine::Behaviour
{
public:
    static constexpr float HeldMaxSpeed = 10.0f;

    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void UpdateMaxSpeed();

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<GripBase> _grip;
    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _releaseConnection;
};

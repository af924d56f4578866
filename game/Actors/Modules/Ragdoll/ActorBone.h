#pragma once
// One bone of an actor's physical skeleton: turns the bone's collisions (and its pickup) off while the
// actor is in its far form, and sets the bone up for simulation when it leaves animation. Main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
class Rigidbody;
} // namespace Engine
class ImposterModule;
class Pickup;

class ActorBone final : public Engine::Behaviour
{
public:
    void Construct(ImposterModule* imposterModule);
    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Rigidbody* RigidBody() const { return _rb.Get(); }
    Pickup* GetPickup() const { return _pickup.Get(); }

    // Clearing the flag also resets the body's inertia and velocities and turns the colliders on.
    void ToggleKinematic(bool isKinematic);
    // Set-up command: takes the body, colliders and pickup found on the bone's object.
    void UpdateReferences();

private:
    void SetFarForm(bool far);

    Engine::Ref<Engine::Rigidbody> _rb;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::Ref<Pickup> _pickup;
    ImposterModule* _imposterModule = nullptr;
    Engine::Ref<ImposterModule> _imposterRef;
    Engine::ScopedConnection _onFar;
    Engine::ScopedConnection _onNear;
};

#pragma once
// Sizes and places a hand's two spheres every physics step: the trigger sphere grows with the tracked hand's
// smoothed speed (and by half while a paw holds something), and both centres follow the hand's local
// height. On each hand; main thread, physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Collider;
class SphereCollider;
} // namespace Engine
class IPlayerGrabber;
class Speedometer;
namespace Velmora::VR::Locomotion::States
{
class ScrambleState;
}

namespace Velmora::VR::Locomotion
{

class Locomotion;
class LocomotionHand;

class HandColliderController final : public Engine::Behaviour
{
public:
    void Construct(IPlayerGrabber* handsGrabber) { _handsGrabber = handsGrabber; }

    void Start() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    void CalculateTriggerCollisionRadius();
    void CalculateCollisionOffset();

    Engine::SphereCollider* DefaultCollider() const { return defaultCollider.Get(); }
    Engine::SphereCollider* TriggerCollider() const { return triggerCollider.Get(); }
    Engine::Collider* InteractionCollider() const { return interactionCollider.Get(); }

private:
    float maxYCollisionOffset = -0.015f; // metres
    float scrambleColliderRadius = 0.06f;
    Engine::Vector2 localHandPositionYRange{0.0f};
    Engine::Vector2 localHandRadiusRange{0.0f};
    Engine::Vector2 rawHandSpeedRange{0.0f};
    Engine::Ref<Engine::SphereCollider> defaultCollider;
    Engine::Ref<Engine::SphereCollider> triggerCollider;
    Engine::Ref<Engine::Collider> interactionCollider;
    Engine::Ref<Speedometer> rawHandSpeedometer;
    Engine::Ref<Locomotion> locomotion;
    float _speed = 0.0f;
    Engine::Ref<LocomotionHand> _hand;
    Engine::Ref<States::ScrambleState> _scrambleState;
    IPlayerGrabber* _handsGrabber = nullptr;
};

} // namespace Velmora::VR::Locomotion

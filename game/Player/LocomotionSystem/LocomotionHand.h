#pragma once
// The contact sensor of one limb of the tracked-controller body: a body with trigger colliders paired with a
// raw tracked hand. While its trigger touches a solid surface below the hand, it finds the surface normal
// with a ray toward the tracked hand, packs a MoveData and raises OnHandHit (first contact) and OnHandMove
// (each contact step), and sets its paw to the touch pose; leaving a solid collider returns the paw to
// idle. Contact processing waits for an active tracked hand, which nothing in the touch-controlled game
// supplies. Main thread: trigger callbacks and the late pass.

#include "Player/LocomotionSystem/MoveData.h"
#include "Player/LocomotionSystem/RealHandTransform.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Engine
{
class Collider;
class Rigidbody;
class Transform;
} // namespace Engine
class PawStatePoser;
class Speedometer;

namespace Velmora::VR::Locomotion
{

class HandAntiStuckHelper;
class LocomotionRig;

class LocomotionHand final : public Engine::Behaviour
{
public:
    static constexpr float RaycastDistance = 5.0f; // metres

    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Serialize(Engine::Archive& archive) override;

    // The raw hand's pose through the tracking space, with `offset` in the hand's rotated frame.
    RealHandTransform GetTargetPosition() const;
    // The surface toward the tracked hand: its normal and point, or false (outputs zero).
    bool CalculateNormal(Engine::Vector3& normal, Engine::Vector3& point);
    MoveData CalculateMoveData(const Engine::Vector3& surfaceNormal, Engine::Collider& collider);
    void ResetHand();
    void ResetVelocities();
    void SetSlippingValue(float value) { slipping = value; }
    void ResetSlippingValue() { slipping = _defaultSlipping; }
    void IgnoreCollider(Engine::Collider& colliderToIgnore);

    const RealHandTransform& GetRealHandTransform() const { return _realHandTransform; }
    void SetRealHandTransform(const RealHandTransform& value) { _realHandTransform = value; }
    // The tracked hand the pose is read from; nothing in the touch-controlled game sets it.
    void SetRawHandTransform(Engine::Transform* raw);
    // Hand velocities as a tracked-hand source would feed them (tracking space and world).
    void SetVelocities(const Engine::Vector3& local, const Engine::Vector3& world);

    ::Speedometer* Speedometer() const { return speedometer.Get(); }
    bool Touch() const { return _touch; }
    bool IsTouch() const { return _touch; }
    Engine::Rigidbody* Rigidbody() const { return rigidbody.Get(); }
    const Engine::Vector3& MoveVelocity() const { return _velocityWorld; }
    Engine::Transform* VisualHand() const { return visualHand.Get(); }
    Engine::Transform* VisualHandTarget() const { return visualHandTarget.Get(); }
    HandAntiStuckHelper* AntiStuckHelper() const { return _antiStuckHelper.Get(); }
    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return _colliders; }

    bool IsDisabled = false;
    float HandSpeed = 0.0f;
    // 0..1: blend from world to tracking-space velocity in MoveData.mixedVelocity.
    float slipping = 0.0f;
    Engine::Event<const MoveData&> OnHandMove;
    Engine::Event<const MoveData&> OnHandHit;

private:
    bool CanReadInput() const;
    bool IsVisualHandGhosted() const;

    Engine::Vector3 offset{0.0f};
    int handRaycastMask = 0;
    Engine::Ref<LocomotionRig> locomotionRig;
    Engine::Ref<Engine::Transform> visualHand;
    Engine::Ref<Engine::Transform> visualHandTarget;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Ref<PawStatePoser> _pawStatePoser;
    Engine::Ref<::Speedometer> speedometer;
    Engine::Vector3 _velocityLocal{0.0f};
    Engine::Vector3 _velocityWorld{0.0f};
    bool _touch = false;
    bool _triggerHittedLastFrame = false;
    Engine::Ref<Engine::Transform> _rawHandTransform;
    bool _wasNormallyEntered = false;
    Engine::Ref<HandAntiStuckHelper> _antiStuckHelper;
    Engine::Vector3 _lastRaycastDirection{0.0f};
    std::string _lastHittedObject;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    RealHandTransform _realHandTransform;
    float _defaultSlipping = 0.0f;
};

} // namespace Velmora::VR::Locomotion

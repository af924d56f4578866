#pragma once
// The tracked-controller body described to its locomotion code: the raw tracked head and hands, the rig's
// head, both locomotion hands, the paw posers, surface detectors and springs, the body's two capsules, the
// ground point, the legs' flight goals and the wing rig. Its leg and wing operations are public and have no
// caller in the game. The playable bird's own rig is NonVrLocomotionRig. Scene data; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class CapsuleCollider;
class Transform;
} // namespace Engine
class HeightChanger;
class PawStatePoser;
class SmoothFollower;
class SurfaceDetector;
class VisualHandPID;
class WingRigController;

namespace Velmora::VR::Locomotion
{

class LocomotionHand;
class LocomotionHeadStabilizer;

class LocomotionRig final : public Engine::Behaviour
{
public:
    // The raw tracked poses, set in the scene.
    struct ControllerInput
    {
        Engine::Ref<Engine::Transform> Head;
        Engine::Ref<Engine::Transform> LeftHand;
        Engine::Ref<Engine::Transform> RightHand;

        void Serialize(Engine::Archive& archive);
    };

    // Leg follower speeds (fraction of the way per second) for free movement and for flight.
    static constexpr float FreeMovementFollowSpeed = 50.0f;
    static constexpr float FlightFollowSpeed = 5.0f;

    void Start() override;
    void Serialize(Engine::Archive& archive) override;

    void ChangeFollowersSpeed(bool isFreeMovement);
    void ChangeLeftLegPidSpeed(bool isFreeMovement);
    void ChangeRightLegPidSpeed(bool isFreeMovement);
    void ChangeLegsTarget(bool isFreeMovement);
    void ChangeLeftLegTarget(bool isFreeMovement);
    void ChangeRightLegTarget(bool isFreeMovement);
    void ChangeLeftLegFlyTargetHeight(bool lower);
    void ChangeRightLegFlyTargetHeight(bool lower);
    // interactableDistance below 1 means something to grab is near; groundDistance is a 0..1 factor.
    void UpdateLegTransformsLeft(float groundDistance, float interactableDistance, bool isGrabbing, bool isOffsetGrab);
    void UpdateLegTransformsRight(float groundDistance, float interactableDistance, bool isGrabbing, bool isOffsetGrab);
    void LerpWings(float t);
    void UpdateWingsBoostPos(float boostValue);

    const ControllerInput& RawInput() const { return controllerInput; }
    Engine::Transform* Head() const { return headTransform.Get(); }
    LocomotionHeadStabilizer* HeadStabilizer() const { return headStabilizer.Get(); }
    ::HeightChanger* HeightChanger() const { return heightChanger.Get(); }
    Engine::Transform* TrackingSpace() const { return trackingSpaceTransform.Get(); }
    LocomotionHand* LeftHand() const { return leftHand.Get(); }
    LocomotionHand* RightHand() const { return rightHand.Get(); }
    PawStatePoser* RightPawPoser() const { return rightPawPoser.Get(); }
    PawStatePoser* LeftPawPoser() const { return leftPawPoser.Get(); }
    SurfaceDetector* RightSurfaceDetector() const { return rightSurfaceDetector.Get(); }
    SurfaceDetector* LeftSurfaceDetector() const { return leftSurfaceDetector.Get(); }
    VisualHandPID* RightPid() const { return rightPid.Get(); }
    VisualHandPID* LeftPid() const { return leftPid.Get(); }
    Engine::CapsuleCollider* BodyCollider() const { return bodyCollider.Get(); }
    Engine::CapsuleCollider* BellyCollider() const { return bellyCollider.Get(); }
    Engine::Transform* GroundPoint() const { return groundPoint.Get(); }
    WingRigController* Wings() const { return _wings.Get(); }

private:
    void UpdateLegTransforms(const Engine::Transform* rawHand, Engine::Transform* flyTarget,
                             const Engine::Transform* defaultFlyTarget, const Engine::Transform* interactableFlyTarget,
                             float groundDistance, float interactableDistance, bool isGrabbing, bool isOffsetGrab);

    ControllerInput controllerInput;
    Engine::Ref<Engine::Transform> headTransform;
    Engine::Ref<LocomotionHeadStabilizer> headStabilizer;
    Engine::Ref<::HeightChanger> heightChanger;
    Engine::Ref<Engine::Transform> trackingSpaceTransform;
    Engine::Ref<LocomotionHand> leftHand;
    Engine::Ref<LocomotionHand> rightHand;
    Engine::Ref<PawStatePoser> rightPawPoser;
    Engine::Ref<PawStatePoser> leftPawPoser;
    Engine::Ref<SurfaceDetector> rightSurfaceDetector;
    Engine::Ref<SurfaceDetector> leftSurfaceDetector;
    Engine::Ref<VisualHandPID> rightPid;
    Engine::Ref<VisualHandPID> leftPid;
    Engine::Ref<Engine::CapsuleCollider> bodyCollider;
    Engine::Ref<Engine::CapsuleCollider> bellyCollider;
    Engine::Ref<Engine::Transform> groundPoint;
    float _inflyLegMaxAngles = 60.0f; // degrees
    Engine::Vector2 _inflyLegMaxAnglesVector{0.0f, 60.0f};
    Engine::Ref<SmoothFollower> _leftLegPIDTarget;
    Engine::Ref<SmoothFollower> _rightLegPIDTarget;
    Engine::Ref<Engine::Transform> _leftLegFlyTarget;
    Engine::Ref<Engine::Transform> _rightLegFlyTarget;
    Engine::Ref<Engine::Transform> _leftLegDefaultFlyTarget;
    Engine::Ref<Engine::Transform> _rightLegDefaultFlyTarget;
    Engine::Ref<Engine::Transform> _leftLegInteractableFlyTarget;
    Engine::Ref<Engine::Transform> _rightLegInteractableFlyTarget;
    Engine::Ref<WingRigController> _wings;
};

} // namespace Velmora::VR::Locomotion

#pragma once
// The player bird's physical body and the common reference to the player. It owns no movement rule: each
// physics step it probes the ground, runs every state of its list (test, then update; exits after all
// updates) and adds its own gravity; each frame it yaws the body and pitches the camera pivot from the input
// facade's camera input. Other features switch it on and off with SetLocomotionActivity. Main thread only.

#include "GameSystems/AudioManager/IListenerRigSource.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"
#include "engine/math/Vector.h"

#include <array>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{
class CapsuleCollider;
class Collider;
class Collision;
class Rigidbody;
class Transform;
} // namespace Engine

class CameraShaker;
class FlyingController;
class IPlayerInputFacade;
class Speedometer;

namespace Velmora::VR::Locomotion
{

class LocomotionState;
class NonVrLocomotionRig;

class Locomotion final : public Engine::Behaviour, public IListenerRigSource
{
public:
    using Interfaces = Engine::TypeList<IListenerRigSource>;

    void Construct(IPlayerInputFacade& playerInputFacade) { _playerInputFacade = &playerInputFacade; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void Serialize(Engine::Archive& archive) override;

    // The state registered under exactly T, or null.
    template <typename T> T* GetState() const
    {
        auto it = _typedStates.find(typeid(T));
        return it != _typedStates.end() ? static_cast<T*>(it->second) : nullptr;
    }

    // Switches the body on (dynamic) or off (kinematic); the velocity at switch-off is given back at switch-on.
    void SetLocomotionActivity(bool active, bool affectColliders);

    bool IsActive() const { return _isActive; }
    bool IsGrounded() const { return _isGrounded; }
    void SetIsGrounded(bool grounded) { _isGrounded = grounded; }
    bool IsFlying() const { return _isFlying; }
    void SetIsFlying(bool flying) { _isFlying = flying; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }

    const Engine::Vector3& Gravity() const { return _gravity; }
    const Engine::Vector3& DefaultGravity() const { return _defaultGravity; }
    void SetGravity(const Engine::Vector3& gravity) { _gravity = gravity; }
    void RestoreGravity() { _gravity = _defaultGravity; }
    void SetDrag(float drag);
    void RestoreDrag();

    // Raises OnFlyStateChanged every call, also when the value does not change.
    void ToggleFlyState(bool enable);
    void IgnoreBodyCollider(Engine::Collider& colliderToIgnore);
    void Teleport(const Engine::Vector3& position);
    void ResetAllForces();

    NonVrLocomotionRig* Rig() const { return _locomotionRig.Get(); }
    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    Engine::CapsuleCollider* BodyCollider() const { return _bodyCollider.Get(); }
    Engine::CapsuleCollider* BellyCollider() const { return _bellyCollider.Get(); }
    ::Speedometer* Speedometer() const { return _speedometer.Get(); }
    ::FlyingController* FlyingController() const { return _flyingController.Get(); }
    Engine::Transform* PlayerCamera() const { return _playerCamera.Get(); }
    ::CameraShaker* CameraShaker() const { return _cameraShaker.Get(); }
    const Engine::Vector3& LastFrameActiveVelocity() const { return _lastFrameActiveVelocity; }
    Engine::Vector3 GroundPoint() const;
    bool IsMoving() const;
    // 2 divided by the body's world scale on y.
    float ScaleFactor() const;
    float ScaledColliderHeight() const;
    float ScaledColliderRadius() const;
    Engine::Vector3 ColliderPosition() const;
    float VerticalRotation() const { return _verticalRotation; }
    float HorizontalRotation() const { return _horizontalRotation; }

    Engine::Transform* LocomotionRigTransform() override;

    // False: no body gravity force this step (flight clears it, walking and falling set it).
    bool UpdateLocomotionVelocity = true;
    // The paw collider radius multiplier; the stairs state raises it.
    float HandsRadiusMultiplier = 1.0f;

    Engine::Event<const Engine::Collision&> OnCollision;
    Engine::Event<bool> OnFlyStateChanged;

private:
    Engine::Vector2 MovementInput() const;

    std::vector<Engine::Ref<LocomotionState>> _states;
    int _groundMask = 0;
    Engine::Vector3 _gravity{0.0f, -2.4525f, 0.0f};
    float _cameraUpDownRange = 0.0f; // degrees
    Engine::Ref<NonVrLocomotionRig> _locomotionRig;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::CapsuleCollider> _bodyCollider;
    Engine::Ref<Engine::CapsuleCollider> _bellyCollider;
    Engine::Ref<::Speedometer> _speedometer;
    Engine::Ref<::FlyingController> _flyingController;
    Engine::Ref<Engine::Transform> _playerCamera;
    Engine::Ref<::CameraShaker> _cameraShaker;

    std::unordered_map<std::type_index, LocomotionState*> _typedStates;
    std::vector<LocomotionState*> _exitedStates;
    std::array<Engine::Collider*, 1> _groundCheckResults{};
    std::vector<Engine::Ref<Engine::Collider>> _allColliders;
    Engine::Vector3 _lastFrameActiveVelocity{0.0f};
    float _defaultDrag = 0.0f;
    Engine::Vector3 _defaultGravity{0.0f};
    bool _useGravity = true;
    bool _isActive = false;
    bool _isGrounded = false;
    bool _isFlying = false;
    float _verticalRotation = 0.0f;   // degrees
    float _horizontalRotation = 0.0f; // degrees
    IPlayerInputFacade* _playerInputFacade = nullptr;
};

} // namespace Velmora::VR::Locomotion

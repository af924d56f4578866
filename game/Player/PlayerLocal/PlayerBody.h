#pragma once
// Watches the body's surroundings with four short line probes from a probe point every frame: ground (which
// marked surface it stands on, and whether that is ground or a platform), a pull-up ledge ahead, marked
// surfaces below ahead in the air (which start the air brake of the rigid-body handler) and a ceiling. On
// the body's object; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Engine
{
class Collider;
class Rigidbody;
class Text;
class Transform;
} // namespace Engine
class BodyTransformation;
class PlayerMovementStateMachine;
class PlayerRigidBodyHandler;
class PullUp;
class SurfaceMarker;

class PlayerBody final : public Engine::Behaviour
{
public:
    static constexpr float GroundedDelaySeconds = 0.1f;

    void Awake() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    // The target nearest to DownPoint, or null for an empty list.
    Engine::Transform* GetNearestPullUpTarget(const std::vector<Engine::Transform*>& targets) const;

    PullUp* LastPullUp() const { return _lastPullUp.Get(); }
    ::SurfaceMarker* CurrentSurfaceMarker() const { return _currentSurfaceMarker.Get(); }

    bool IsGrounded = false;
    bool IsGroundedDelay = false;
    bool IsOnGround = false;
    bool IsOnPlatform = false;
    bool IsUnderCelling = false;
    bool IsAirBrakeEnabled = false;
    Engine::Ref<::SurfaceMarker> SurfaceMarker;
    Engine::Ref<::SurfaceMarker> PreviousSurfaceMarker;
    Engine::Ref<Engine::Transform> DownPoint;
    Engine::Ref<::BodyTransformation> BodyTransformation;

private:
    void GroundProbe(const Engine::Vector3& origin);
    void PullUpProbe(const Engine::Vector3& origin, const Engine::Transform& frame);
    void AirBrakeProbe(const Engine::Vector3& origin, const Engine::Transform& frame);
    void CeilingProbe(const Engine::Vector3& origin, const Engine::Transform& frame);
    Engine::Routine GroundedDelayRoutine();

    Engine::Ref<Engine::Rigidbody> _playerRigidbody;
    Engine::Ref<Engine::Transform> _sphereCastPoint;
    Engine::Ref<Engine::Transform> _localPullUpTarget;
    Engine::Ref<Engine::Text> _debugText;
    int _decorationsMask = 0;
    int _triggerDetectMask = 0;
    int _airBrakeMask = 0;
    int _softLandingMask = 0;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<PullUp> _lastPullUp;
    Engine::Ref<Engine::Transform> _currentGround;
    Engine::Ref<::SurfaceMarker> _currentSurfaceMarker;
    Engine::Ref<PlayerMovementStateMachine> _playerMovementStateMachine;
    Engine::Ref<PlayerRigidBodyHandler> _playerRigidBodyHandler;
    Engine::Ref<PullUp> _localPullUp;
};

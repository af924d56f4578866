#pragma once
// Walking on the ground: blends the body's horizontal velocity toward the movement input (clamped per axis)
// times the walking speed, and keeps the belly capsule thin on the ground and wide in the air. Runs beside
// the other states; defers to flight and to a moving platform. Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

#include "engine/tween/Tween.h"

class DebugService;
class FlyState;
class MovingPlatformState;

namespace Velmora::VR::Locomotion
{
class PlayerAnimator;
}

namespace Velmora::VR::Locomotion::States
{

class WalkState final : public LocomotionState
{
public:
    // Belly capsule radius on the ground and in the air.
    static constexpr float GroundBellyRadius = 0.0001f;
    static constexpr float AirBellyRadius = 0.18f;
    static constexpr float BellyTweenSeconds = 0.5f;

    void Construct(DebugService* debugService, PlayerAnimator* playerAnimator);

    void Initialize(Locomotion& locomotion) override;
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& input) override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    bool IsBellyActive() const { return _isBellyActive; }

private:
    void TweenBellyRadius(float radius);

    float _velocityLerpSpeed = 1.0f; // per second
    PlayerAnimator* _playerAnimator = nullptr;
    FlyState* _flyState = nullptr;
    MovingPlatformState* _movingPlatformState = nullptr;
    bool _isBellyActive = false;
    DebugService* _debugService = nullptr;
    Engine::Tween _bellyTween;
};

} // namespace Velmora::VR::Locomotion::States

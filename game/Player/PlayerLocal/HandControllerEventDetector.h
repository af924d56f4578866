#pragma once
// Reads a paw's movements as gestures: each frame it finds the tagged trigger zones around its cast point
// (idle, in front, paw down, jump) and raises short-lived jump conditions when an armed paw moves down fast
// over a jump zone. Nothing in the bird's locomotion reads the flags. On a paw; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>

namespace Engine
{
class Transform;
}
class PawAntiStuck;
class PlayerBody;
class Speedometer;

class HandControllerEventDetector final : public Engine::Behaviour
{
public:
    static constexpr float CastRadius = 0.05f;
    static constexpr float JumpConditionSeconds = 0.1f;

    void Awake() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    bool IsArmed() const { return _isCanTriggerEvent; }

    bool IsForwardJumpConditions = false;
    bool IsBackwardJumpConditions = false;
    bool IsIdleConditions = false;
    bool IsHandInFrontConditions = false;
    bool IsHandDownConditions = false;
    Engine::Ref<::PawAntiStuck> PawAntiStuck;

private:
    void DetectEvent();
    // Whether the paw moved down by more than the threshold of the body's grounded state since last frame.
    bool CheckPreviousPositionY() const;
    Engine::Routine JumpConditionsCoolDown(bool isForwardJump);

    Engine::Ref<Engine::Transform> _sphereCastPoint;
    Engine::Ref<PlayerBody> _playerBody;
    int _eventCollidersDetectMask = 0;
    Engine::Ref<Speedometer> _speedometer;
    Engine::Vector3 _previousHandPosition{0.0f};
    bool _isCanTriggerEvent = false;
    std::array<Engine::RaycastHit, 5> _hoverHitsInfo{};
};

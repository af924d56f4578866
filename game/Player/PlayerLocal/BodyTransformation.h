#pragma once
// Keeps a capsule's height and centre on the body's current height each frame, and pitches the capsule's
// transform against the camera while the camera looks up. Offers tweened height changes (a landing dip, a
// change of height, a return to the normal height) and a one-step balance that nothing calls. The heights
// are set in code at creation and start, over the scene's values. Main thread, frame pass and tweens.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Engine
{
class CapsuleCollider;
class Transform;
} // namespace Engine
class PlayerMovementStateMachine;

class BodyTransformation final : public Engine::Behaviour
{
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void PlayLanding(float downHeight, float timeForFirstChange, float timeForSecondChange);
    void PlayChangeHeight(float newHeight, float timeForChange);
    void PlayResetHeight(float timeForChange);
    // Moves the height 0.001 towards NormalHeight when no height change runs.
    void TryBalanceBody();

    float CurrentHeight() const { return _currentHeight; }
    bool IsCanBalance() const { return _isCanBalance; }

    // Metres; set at start.
    float SitDownHeight = 0.3f;
    float GetDownHeight = 0.4f;
    float NormalHeight = 0.48f;
    float StandingHeight = 0.6f;

private:
    Engine::Tween HeightTween(float to, float seconds);
    void Track(Engine::Sequence sequence);

    bool _isCanBalance = false;
    float _currentHeight = 0.48f; // metres
    float _colliderCenterOffset = -0.24f;
    float _compensatedNormalHeight = 0.48f;
    Engine::Ref<Engine::CapsuleCollider> _capsuleCollider;
    Engine::Ref<Engine::Transform> _camera;
    Engine::Ref<Engine::Transform> _cameraRotationY;
    Engine::Ref<PlayerMovementStateMachine> _playerMovementStateMachine;
    // Every running height change; overlapping ones all write the height, as they were asked to.
    std::vector<Engine::Sequence> _sequences;
};

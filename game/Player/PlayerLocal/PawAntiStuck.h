#pragma once
// Frees a paw stuck behind scenery: with the paw's physical colliders off, its spring is sent to a reset point
// at a low frequency, then back to the hand, and when the paw has arrived the frequency eases back in, the
// spring gets its own target again and the colliders come back. Each wait for an arrival is bounded, so a paw
// that cannot get there still ends the reset with its colliders on. Also fades the paw's renderers, each on
// its own material instance. On the paw's object beside its spring; main thread, routines and tweens.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Engine
{
class Collider;
class Renderer;
class Transform;
} // namespace Engine
class SurfaceDetector;
class VisualHandPID;

class PawAntiStuck final : public Engine::Behaviour
{
public:
    static constexpr float ResetShoulderDistance = 0.5f;
    static constexpr float ResetControllerDistance = 0.15f;
    static constexpr float ResetPointReach = 0.025f;
    static constexpr float HandReach = 0.05f;
    static constexpr float ResetMoveFrequency = 10.0f;
    static constexpr float EaseFromFrequency = 5.0f;
    static constexpr float EaseSeconds = 0.5f;
    static constexpr float FadeSeconds = 0.05f;
    // Game seconds a reset waits for the paw to reach each of its two points before it moves on.
    static constexpr float MaxArrivalWaitSeconds = 1.0f;

    bool IsAntiStuckCanApply = true;
    // Set by the paw gesture detectors; nothing reads it.
    bool IsHandInFront = false;

    bool IsAntiStuckEnabled() const { return _isAntiStuckCoroutineWorked; }
    bool IsAntiStuckCoroutineWorked() const { return _isAntiStuckCoroutineWorked; }

    // The reset, for the caller to run on its own behaviour; `time` is not used.
    Engine::Routine ResetStuckHandsCoroutine(float time);
    void ForceResetHands();
    // Resets when the physical target is more than 0.15 m from the controller and no reset runs.
    void ResetControllerByDistance();
    void FadeOut();
    void FadeIn();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void SetCollidersEnabled(bool enabled);
    void Fade(float from, float to);

    std::vector<Engine::Ref<Engine::Collider>> _physColliders;
    Engine::Ref<Engine::Transform> _resetPoint;
    Engine::Ref<Engine::Transform> _hand;
    std::vector<Engine::Ref<Engine::Renderer>> _visualizes;
    Engine::Ref<Engine::Transform> _handController;
    Engine::Ref<Engine::Transform> _physTarget;
    Engine::Ref<VisualHandPID> _pid;
    Engine::Ref<SurfaceDetector> _surfaceDetector;
    bool _isAntiStuckCoroutineWorked = false;
    Engine::Ref<Engine::Transform> _tempForHandTarget;
    Engine::Tween _easeTween;
    std::vector<Engine::Tween> _fadeTweens;
};

#pragma once
// Moves the whole player rig at once by its tracking spaces (the rig's root transforms, which carry the player's
// centre): a teleport to a target (after a delay, optionally freezing the body and fading through the vignette),
// turns about the centre, and re-centring so the centre stands where the first tracking space is. The body is
// switched off for the jump and on one frame after it. A teleport started while another runs replaces it, so the
// later target wins and the body is switched on once. Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <vector>

class Vignette;

namespace Engine
{
class Collider;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Velmora::VR::Locomotion
{
class Locomotion;
}

namespace Velmora::VR::Locomotion::States
{

class PlayerTransformManipulator final : public Engine::Behaviour
{
public:
    void Construct(Vignette* vignette) { _vignette = vignette; }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;

    // Starts the teleport and returns at once; IsTeleporting() holds until the body is back on.
    void TeleportTo(Engine::Transform* target, float delay, bool isFreeze, bool isFade, float fadeDuration);
    // The teleport as a routine of its own, for callers that run it nested (TeleportTo runs it guarded).
    Engine::Routine TeleportToCoroutine(Engine::Ref<Engine::Transform> target, float delay, bool isFreeze, bool isFade,
                                        float fadeDuration);
    void AddRotation(float angle);
    void ResetPosition();
    void ResetRotation();
    void ResetPositionAndRotation();
    void TeleportTransformLogic();

    bool IsTeleporting() const { return _teleportRoutine || _postTeleportRoutine; }
    const std::vector<Engine::Ref<Engine::Transform>>& TrackingSpaces() const { return _trackingSpaces; }
    Engine::Transform* PlayerCenter() const { return _playerCenter.Get(); }
    bool IgnoreTurn() const { return _ignoreTurn; }
    void SetIgnoreTurn(bool ignore) { _ignoreTurn = ignore; }

    bool ResetOnStart = false;

private:
    Engine::Routine TeleportRoutine(Engine::Ref<Engine::Transform> target, float delay, bool isFreeze, bool isFade,
                                    float fadeDuration);
    Engine::Routine PostTeleport(bool isFreeze);
    void StopTeleport();

    Engine::Ref<Engine::Transform> _playerCenter;
    std::vector<Engine::Ref<Engine::Transform>> _trackingSpaces;
    Engine::Ref<Engine::Rigidbody> _playerBody;
    std::vector<Engine::Ref<Engine::Collider>> _playerBodyColliders;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _locomotion;
    Engine::Ref<Engine::Transform> _teleportationTarget;
    bool _isFreeze = false;
    bool _isFade = false;
    float _fadeDuration = 0.5f;
    Engine::Ref<Engine::Transform> _startPoint;
    bool _ignoreTurn = false;
    Vignette* _vignette = nullptr;

    Engine::RoutineHandle _teleportRoutine;
    Engine::RoutineHandle _postTeleportRoutine;
    Engine::Tween _fade;
    bool _bodySwitchedOff = false;
};

} // namespace Velmora::VR::Locomotion::States

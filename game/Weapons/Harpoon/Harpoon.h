#pragma once
// The held harpoon: a launcher the bird carries as a pickup whose trigger shoots a real arrow on a simulated
// path; the arrow sticks where it strikes and hangs on a drawn rope that pulls the launcher and the struck body
// together every physics step, until the next trigger press reels it back. The arrow follows a struck body
// without being parented to it, so it is never destroyed with it. Placed in the held harpoon's template; the
// player's attack service calls Use. Main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Weapons/IUsableItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class LineRenderer;
class Rigidbody;
class Transform;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class HarpoonArrowPreview;
class Pickup;
class SocketBase;

class Harpoon final : public Engine::Behaviour, public IUsableItem
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    void Use() override { TriggerPressed(); }
    // Shoots, reels the arrow back, or empties the launcher's socket.
    void TriggerPressed();
    void ShootArrow();
    void ResetArrow();
    // Stores the rope in the launcher's local space and draws it there.
    void ResetLine();
    void RespawnAnimationEnd(Pickup& pickup);
    void HitEffect(const Engine::Vector3& /*point*/, const Engine::Vector3& /*normal*/) {}
    void UpdateTrigger() {}

    HarpoonArrowPreview* Arrow() const { return _arrowPreview.Get(); }
    // The body the stuck arrow holds; null while it flies, is home or stuck in something without a body.
    Engine::Rigidbody* StruckBody() const;
    bool IsHeld() const;
    const std::vector<Engine::Vector3>& RopePoints() const { return _ropePoints; }

private:
    void ShotEffect();
    // Turns the arrow's origin towards what the main camera looks at.
    void AimAtSight(Engine::Transform& origin) const;
    void AttachArrow();
    void UpdateRope();
    void FollowStruckBody();
    void ReturnArrow();
    void ForgetRespawnHandler();
    void OnArrowDisabled();
    Engine::Routine ReturnNextFrame();

    Engine::Ref<Pickup> _pickup;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Engine::Transform> _shotOrigin;
    float _recoilImpulse = 0.0f;
    Velmora::Audio::SoundPtr _shotSound;
    Engine::Ref<HarpoonArrowPreview> _arrowPreview;
    std::vector<Engine::Ref<Engine::Transform>> _ropeConnectionPoints;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Ref<Engine::Transform> _coil;
    float _coilRadius = 0.1f;
    float _coilWidth = 0.04f;
    float _pullForce = 10.0f;
    float _pullSideForce = 10.0f;
    float _pullDistance = 1.0f;
    Engine::Ref<Engine::Transform> _arrowOrigin;
    float _hitImpulseMultiplier = 10.0f;
    Engine::Ref<SocketBase> _socket;
    float _launchSpeed = 10.0f;
    float _maxTime = 1.0f;
    int _hitMask = -1;
    std::vector<Engine::Vector3> _ropePoints;
    float _coilLength = 0.0f;
    Velmora::Audio::AudioManager* _audioManager = nullptr;

    Engine::ScopedConnection _arrowDisabledConnection;
    Engine::ScopedConnection _arrowReturnedConnection;
    // The pickup whose respawn handler is ours, so it can be taken back.
    Engine::Ref<Pickup> _respawnPickup;
    // What the stuck arrow follows, and its pose in that frame.
    Engine::Ref<Engine::Transform> _stuckTo;
    Engine::Vector3 _stuckOffset{0.0f};
    Engine::Quaternion _stuckRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

#pragma once
// One pooled balloon tied to a body: it floats above the body on a drawn string, follows it on the tick
// service, and pops when hit, by its user or by the pool reusing it. Lifting the body, counting balloons and
// popping them after a time are its users' work. Owned by BalloonObjectPool; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class LineRenderer;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class HitRecieverBase;
class PersistentUpdateService;
struct HitParams;

class ActorBalloon final : public Engine::Behaviour
{
public:
    void Construct(PersistentUpdateService* persistentService, Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    // Ties the balloon to the body and shows it.
    void Activate(Engine::Rigidbody& connectedRigidbody);
    // Pops it.
    void Deactivate();
    void OnHit(const HitParams& hitParams);
    void Tick(float delta);
    void FixedTick(float delta);

    bool IsActive() const { return _isActive; }
    Engine::Rigidbody* ConnectedBody() const { return _connectedRigidbody.Get(); }
    float YOffset() const { return _YOffset; }
    const Engine::Vector3& ConnectedBodyOffset() const { return _connectedBodyOffset; }
    Engine::Transform* VisualRoot() const { return _visualRoot.Get(); }

    Engine::Event<> OnDeactivation;

private:
    Engine::Vector3 FollowPoint() const;

    bool _isActive = false;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Transform> _visualRoot;
    Engine::Ref<HitRecieverBase> _hitReceiver;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Ref<Engine::ParticleSystem> _popVFX;
    Engine::Ref<Engine::Transform> _popSpawnPoint;
    Velmora::Audio::SoundPtr _popSound;
    float _YOffset = 1.0f;
    Engine::Vector3 _connectedBodyOffset{0.0f};
    Engine::Ref<Engine::Rigidbody> _connectedRigidbody;
    PersistentUpdateService* _persistentService = nullptr;
    UpdateHandle _updateHandle{this};
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _hitConnection;
    Engine::Tween _scaleTween;
};

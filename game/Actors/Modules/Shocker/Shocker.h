#pragma once
// The hand-held shocker: while it is held and its trigger pressed (the main grip held by a paw) it
// sparks and buzzes at its tip and shocks the nearest actor collider inside its trigger volume: that actor
// shows its skeleton with sparks along it. When the shock ends (trigger released, device let go, nobody in
// reach, or another actor nearer) the actor drops into its knock-out state. Placed on the shocker's
// template; frame callback and trigger events on the main thread.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/LerpableTransform/LerpableTransform.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class AudioSource;
class Collider;
class ParticleSystem;
class Transform;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class Pickup;
class TriggerEnterListener;

namespace Velmora::Actors
{

class Actor;

class Shocker final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Ends the current target's shock, if any, and forgets it; for designer-wired events.
    void TryEndShock();
    void TriggerEntered(Engine::Collider* collider);
    void TriggerExited(Engine::Collider* collider);

    bool IsOn() const { return _isOn; }
    Actor* Target() const { return _lastActor.Get(); }
    // The target colliders inside the trigger volume that are still there to be measured.
    int ColliderCount() const { return static_cast<int>(_colliders.size()); }

private:
    bool InMask(const Engine::Collider& collider) const;
    // Drops colliders destroyed or switched off while inside: they get no leave event.
    void DropGoneColliders();
    void Shock();
    void ShockEnded(Actor& actor);
    void EndCurrentShock();

    Engine::Ref<Pickup> _pickup;
    int _layerMask = 0;
    Engine::Ref<Engine::Transform> _triggerPoint;
    Engine::Ref<TriggerEnterListener> _triggerListener;
    float _triggerThresold = 0.5f;
    LerpableTransform _trigger;
    Velmora::Audio::SoundPtr _shockSound;
    Engine::Ref<Engine::ParticleSystem> _particles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _clientParticles;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::Ref<Engine::AudioSource> _shockAudioSource;
    Engine::Ref<Actor> _lastActor;
    bool _isOn = false;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _enteredConnection;
    Engine::ScopedConnection _exitedConnection;
};

} // namespace Velmora::Actors

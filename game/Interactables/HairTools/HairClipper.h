#pragma once
// The hair clipper: a pickup the bird holds; each use switches it on or off, and letting go switches it
// off. While on and held it hums and, every frame, its cut point shuttles along its blade and the actor
// collider nearest the cut point inside its trigger has its hair painted down to the length left (the
// nearer the blade, the shorter; never below `_targetHairLength`). While that lowers the actor's hair
// progress it buzzes and sheds particles in the actor's hair colour, lingering `_cutStopTime` seconds.
// Main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Weapons/IUsableItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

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
namespace Velmora::Actors
{
class Actor;
}
class ActorPainter;
class GripBase;
class Pickup;
class TriggerEnterListener;

class HairClipper final : public Engine::Behaviour, public IUsableItem
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager) { _audioManager = audioManager; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Switches the clipper on or off; only a held clipper switches on.
    void Use() override;
    // One working step.
    void OnHit();
    // The cutting part of a step at trigger value `triggerValue` (0..1).
    void Cut(float triggerValue);
    void TriggerEntered(Engine::Collider* collider);
    void TriggerExited(Engine::Collider* collider);

    bool IsOn() const { return _triggerValue > 0.0f; }
    bool IsCutting() const { return _isCutting; }
    size_t ListedColliders() const { return _colliders.size(); }
    // The hair length left painted at `distance` metres from the cut point.
    float LengthLeft(float distance) const;

private:
    bool IsHeld() const;
    void OnUngrab(GripBase* grip, bool left);
    void StopIdleSound();
    Engine::Routine CutStop();

    bool _isAutomatic = false;
    bool _useVibro = true;
    Engine::Ref<Pickup> _pickup;
    float _distance = 0.1f;       // metres at which the length left reaches 1
    float _distanceToBald = 0.0f; // metres below which it is 0
    float _targetHairLength = 0.1f;
    int _layerMask = 0;
    Engine::Ref<ActorPainter> _brush;
    Engine::Ref<TriggerEnterListener> _triggerListener;
    Engine::Ref<Engine::Transform> _cutPoint;
    float _triggerThresold = 0.5f;
    Engine::Ref<Engine::Transform> _cutPointStart;
    Engine::Ref<Engine::Transform> _cutPointEnd;
    float _cutSpeed = 1.0f;
    Engine::Ref<Engine::ParticleSystem> _particles;
    float _cutThresold = 0.001f;
    Velmora::Audio::SoundPtr _idleSound;
    float _idleHapticForce = 0.5f;
    float _idlePitch = 1.0f;
    float _cuttingPitch = 0.8f;
    Velmora::Audio::SoundPtr _cutSound;
    float _cutHapticForce = 1.0f;
    float _cutStopTime = 0.5f; // seconds

    float _triggerValue = 0.0f;
    bool _isCutting = false;
    Engine::RoutineHandle _cutStopRoutine;
    bool _hasCutStopRoutine = false;
    // Checked references: a collider destroyed inside the trigger reads as gone and is dropped.
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::AudioSource* _idleSource = nullptr;
    bool _cutPlaying = false;
    float _hapticForceCurrent = 0.0f;
    Engine::Ref<Velmora::Actors::Actor> _lastActor;
    Engine::Color _lastHairColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _lastProgress = 0.0f;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _enteredConnection;
    Engine::ScopedConnection _exitedConnection;
    Engine::ScopedConnection _ungrabConnection;
};

#pragma once
// A bird cage with a lock socket: a key put into the lock snaps in and turns, the lock shakes and vanishes in a
// burst, the door swings open and the caged bird takes off along its path and disappears. OnCageUnlocked is
// raised as the door opens; a cage restored open from a saved game (Open(true)) shows itself open at once and
// raises nothing, so what counted it then does not count it again. Scene component; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "QuestSystem/Tasks/IRireCageLogic.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class SocketBase;
class Socketable;

class RireCageLogic final : public Engine::Behaviour, public IRireCageLogic
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Event<IRireCageLogic&>& CageUnlockedEvent() override { return OnCageUnlocked; }
    // Instant: the cage as a saved game left it, open without its bird, key and lock. Otherwise the first
    // active socketable on the cage is put into the lock, which starts the unlock sequence.
    void Open(bool instant) override;

    bool IsUnlocking() const { return _isUnlocking; }
    bool IsOpen() const { return _isOpen; }
    Engine::Transform* Door() const { return _door.Get(); }
    Engine::Transform* Rire() const { return _rire.Get(); }
    SocketBase* LockSocket() const { return _lockSocket.Get(); }

    Engine::Event<IRireCageLogic&> OnCageUnlocked;

    // The door's local angles when open, degrees.
    static constexpr float DoorOpenAngle = 120.0f;

private:
    void OnKeyAttached(Socketable* socketable, bool force);
    Engine::Routine UnlockSequence();

    Engine::Ref<SocketBase> _lockSocket;
    Engine::Ref<Engine::Transform> _keyAttachPoint;
    Engine::Ref<Engine::Transform> _door;
    Engine::Ref<Engine::GameObject> _key;
    Engine::Ref<Engine::ParticleSystem> _unlockFX;
    Velmora::Audio::SoundPtr _unlockSound;
    Engine::Ref<Engine::Transform> _rire;
    Engine::Ref<Engine::Animator> _rireAnimator;
    // Seconds, and the shake's strength in degrees.
    float _keyRotationDuration = 1.0f;
    float _lockShakeDuration = 1.0f;
    float _lockShakeIntensity = 1.0f;
    float _delayBeforeOpening = 1.0f;
    float _doorOpenDuration = 2.0f;
    std::vector<Engine::Ref<Engine::Transform>> _rirePath;
    std::vector<Engine::Vector3> _rirePathPoints;
    float _rireAnimationDuration = 3.0f;
    int _takeOffHashName = 0;
    bool _isUnlocking = false;
    bool _isOpen = false;

    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _attachConnection;
};

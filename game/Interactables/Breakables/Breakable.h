#pragma once
// A world object that is whole until something breaks it (a hard enough hit, an explosion message, a breaking
// trigger or a direct Break call) and is then replaced in one step by its loose pieces: they are freed and
// launched, the break is announced (OnBreak, the gameplay hub, a spatial message), connected breakables break
// too and the object switches itself off. It breaks once in its life. Placed in scenes; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/ScriptableEnum/BreakableType.h"
#include "QuestSystem/Tasks/IQuestBreakable.h"
#include "Weapons/Guns/IShotBreakable.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class ArticulationBody;
class Collider;
class Rigidbody;
class Transform;
} // namespace Engine
namespace Velmora::QES
{
class ExplosionEventMessage;
class QESReceiver;
class QueriedEventSystem;
} // namespace Velmora::QES

class GameplayEventSystem;
class HandsGrabber;
class ObjectActivityController;
class ObjectPoolMaster;
class Pickup;
class Speedometer;
class VFXObjectPool;

class Breakable final : public Engine::Behaviour,
                        public IActivationHandler,
                        public IShotBreakable,
                        public IQuestBreakable
{
public:
    void Construct(HandsGrabber* handsGrabber, Velmora::QES::QueriedEventSystem* eventSystem,
                   GameplayEventSystem* gameplayEvents, Velmora::Audio::AudioManager* audioManager,
                   ObjectPoolMaster* objectPoolMaster);
    void Serialize(Engine::Archive& archive) override;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // Breaks the object now. A zero vector asks for the fallback launch of the pieces; otherwise it is the
    // pieces' velocity (world units per second).
    void Break(const Engine::Vector3& customForce) override;
    // A window of `time` seconds in which nothing that asks IsCanBreak breaks the object; only when breaking
    // is allowed at the call.
    void SetTemporarilyUnbreakable(float time);

    void OnActivateObject() override;
    void OnDeactivateObject() override;
    void OnRigidbodyUpdated(ActivityRigidbody& newRigidbody) override;

    bool CanBreakFromCollision() const { return _canBeBrokenFromCollision; }
    bool CanBreakFromShot() const override;
    const BreakableType& GetBreakableType() const override { return _breakableType; }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& Parts() const { return _partsOfBreakable; }

    // The breakable and its pieces; raised once, at the break.
    Engine::Event<Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&> OnBreak;
    Engine::Event<Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&>& BreakEvent() override
    {
        return OnBreak;
    }

    bool IsCanBreak = true;
    bool IsRigidbodyBased = false;
    bool IsBreaked = false;
    std::vector<Engine::Ref<Engine::Rigidbody>> ConnectedRigidbody;
    std::vector<Engine::Ref<Engine::ArticulationBody>> ConnectedArticulationBody;

private:
    Engine::Routine UnbreakableWindow(float time);
    Engine::Routine ReleaseBeforeBreak();
    void OnExplode(const Velmora::QES::ExplosionEventMessage& message);
    // The velocity a freed body takes from the custom vector and the whole object's velocity.
    Engine::Vector3 LaunchVelocity(const Engine::Vector3& customForce, const Engine::Vector3& bodyVelocity,
                                   float speed) const;
    static Engine::Vector3 ExplosionDirection();
    // Places and plays the kind's next pooled break effect; a kind without effects breaks all the same.
    void PlayBreakEffect();

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::ArticulationBody> _articulationBody;
    std::vector<Engine::Ref<Engine::Rigidbody>> _partsOfBreakable;
    Engine::Ref<Engine::Transform> _vfxSpawnPoint;
    std::vector<Engine::Ref<Engine::Collider>> _sleepingColliders;
    std::vector<Engine::Ref<Breakable>> _connectedBreakables;
    std::vector<Engine::Ref<ObjectActivityController>> _connectedActivityControllers;
    Engine::Ref<Velmora::QES::QESReceiver> _eventReceiver;
    Velmora::Audio::SoundPtr _breakSound;
    BreakableType _breakableType;
    bool _canBeBrokenFromCollision = true;
    bool _sendOnBreakEvent = true;
    bool _sendSpatialEvent = true;
    float _explosionForce = 0.8f;
    float _speedForBreak = 3.0f;   // world units per second
    float _impulseForBreak = 0.5f; // newton seconds
    int _canBreakAgainstMask = -1;
    bool _useSpeedometer = false;
    Engine::Ref<Speedometer> _speedometer;
    Engine::Ref<Pickup> _pickup;
    std::vector<Engine::Ref<Engine::Collider>> _partsColliders;

    HandsGrabber* _handsGrabber = nullptr;
    Velmora::QES::QueriedEventSystem* _eventSystem = nullptr;
    GameplayEventSystem* _gameplayEvents = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    // Taken from the registry at the first break: the pools register after the props are built.
    VFXObjectPool* _vfxObjectPool = nullptr;
    Engine::EventConnection _explosionConnection;
};

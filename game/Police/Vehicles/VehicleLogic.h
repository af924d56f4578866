#pragma once
// A traffic car: its kinematic body closes on its own spline follower every physics step, so the car drives
// the road spline it was initialised on. It stops while obstacle agents (pedestrians) are in its obstacle
// area, announces itself as a moving platform while the player is in its ride area and throws the player off
// from its knock-off area. Its engine hums one of its clips at a pitch of its own. Gun and dropping hits wear it
// down, each shaking the body and changing its look (smoke, body mesh, collider group) as the health falls, and
// an explosion wrecks it at once; the wreck goes back on a free road point of its TrafficController once nobody
// sees it. Initialised by that controller at the start of the scene. On the car's root object; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/ScriptableEnum/BitFlags.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/Tank/VehicleDamageLook.h"
#include "Police/Tank/VehicleDamageState.h"
#include "Weapons/Harpoon/IHarpoonVehicle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine
{
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class MeshFilter;
class ParticleSystem;
class Rigidbody;
class Transform;
using AudioClipPtr = std::shared_ptr<const AudioClip>;
} // namespace Engine

namespace Velmora::QES
{
class QESEventMessage;
class QESReceiver;
} // namespace Velmora::QES

namespace Platform
{
class SplineContainer;
}

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class GameplayEventSystem;
class HitRecieverBase;
class SplinePoint;
class TrafficController;

class VehicleLogic final : public Engine::Behaviour, public IHarpoonVehicle
{
public:
    ~VehicleLogic() override;

    void Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem* gameplayEventSystem,
                   IListenerRigSource* playerRig, Velmora::Audio::AudioManager* audioManager,
                   Velmora::VR::Locomotion::Locomotion* locomotion = nullptr);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Binds the follower to the road at `offset` (a fraction of the spline); the car starts from there.
    void Initialize(Platform::SplineContainer& splineContainer, float offset);

    SplinePoint* GetSplinePoint() const { return splinePoint.Get(); }
    bool IsInitialized() const { return _isInitialized; }
    bool CanMove() const { return _canMove; }
    int ObstacleCount() const { return static_cast<int>(_detectedObstacles.size()); }
    // The current follow rate (per second).
    float TargetSpeed() const { return _targetSpeed; }

    // Wrecks a driving car: raises OnCrash, frees the body and starts the wait for an unseen reset; nothing on
    // a wreck or a car still starting.
    void Crash(bool applyForces, bool byPlayer) override;
    // The harpoon drags a car about at a mass of 1 and gives the authored mass back when it lets go.
    void MakeLighterWeight() override;
    void RestoreWeight() override;
    Engine::Transform& VehicleTransform() override { return GetTransform(); }
    void ApplyDamage(int damage);
    void CheckDamageState();
    void ChangeDamageState(int state);
    // A balance row: the health the next crash refills; the current health is left alone.
    void OverrideMaxHealth(int maxHealth) { _maxHealth = maxHealth; }
    int Health() const { return _health; }
    int MaxHealth() const { return _maxHealth; }
    int CurrentDamageStateID() const { return _currentDamageStateID; }
    bool IsWrecked() const { return _isWrecked; }
    Engine::AudioSource* EngineAudioSource() const { return _engineAudioSource.Get(); }

    // Raised at every crash; true when the player caused it.
    Engine::Event<bool> OnCrash;
    // Raised when the wreck is back on the road.
    Engine::Event<> OnRevive;
    // Raised with the new look's index whenever the look changes.
    Engine::Event<int> OnDamageStateChange;

    // Drives and reacts; false while starting.
    bool IsActive = false;
    // Set by the controller that placed the car; the wreck asks it for a free road point. Not authored.
    Engine::Ref<TrafficController> trafficController;

    // Follow rate while the car may move (per second).
    float speedLerp = 10.0f;
    Engine::Ref<SplinePoint> splinePoint;
    // How fast the follow rate approaches its goal (per second).
    float speedAcceleration = 2.5f;
    // Seconds a stopped car keeps its follow rate before it fades to 0.
    float delayToStop = 1.5f;

private:
    Engine::Routine StartSequence();
    Engine::Routine ResetSequence();
    bool CanReset() const;
    void OnHit(const HitParams& hit);
    void OnExplode(Velmora::QES::QESEventMessage& message);
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void CheckForObstacles(DistanceCheckAgent& agent, DistanceCheckArea& area, bool onEnter);
    bool IsPlayer(const DistanceCheckAgent& agent) const;
    void KnockOffPlayer();
    // A random engine clip at a random pitch in [0.9, 1.1].
    void PickEngineSound();
    void SetColliderGroupActive(int state, bool active);
    void PlaceOnRoad(const Engine::Vector3& position, const Engine::Quaternion& rotation);

    Engine::Ref<Engine::Rigidbody> _rb;
    std::vector<Engine::Ref<Engine::Transform>> _wheels;
    // Degrees per unit of follow rate and second.
    float _wheelRotationSpeed = 10.0f;
    Engine::Ref<DistanceCheckArea> _rideArea;
    Engine::Ref<DistanceCheckArea> _obstacleArea;
    Engine::Ref<DistanceCheckArea> _knockOffArea;
    // Impulse on the bird's body along the car's forward plus world up.
    float _playerKnockOffForce = 10.0f;
    Engine::Ref<Engine::AudioSource> _engineAudioSource;
    // At least one; one is picked at each initialisation.
    std::vector<Engine::AudioClipPtr> _engineClips;
    // The visual body the damage punch turns, degrees about its z axis, and the filter each look's mesh goes on.
    Engine::Ref<Engine::Transform> _body;
    float _damagePunchRotation = 6.0f;
    Engine::Tween _hitAnim;
    Engine::Ref<Engine::MeshFilter> _bodyMeshFilter;
    VehicleDamageLook _damageLook;
    // Switched off while the wreck is moved back onto the road; every collider on and below the car when empty.
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    float _originalWeight = 1.0f; // kilograms, read at start
    CheckAgentType _playerAgentType;
    BitFlags _obstacleAgentType;
    Engine::Ref<HitRecieverBase> _hitReciever;
    Engine::Ref<Velmora::QES::QESReceiver> _qesReceiver;
    Engine::Ref<Engine::GameObject> _shadow;
    Engine::Ref<Engine::ParticleSystem> _trunkSmokeVFX;
    Engine::Ref<Engine::ParticleSystem> _explosionVFX;
    Velmora::Audio::SoundPtr _explosionSound;
    // Velocity changes of a crash with forces: forward, and a spin about the car's up.
    float _forceValue = 15.0f;
    float _torqueValue = 5.0f;
    float _delayBeforeReset = 5.0f;   // seconds
    float _minDistanceToReset = 5.0f; // metres from the bird
    // The box that must be out of the camera's view for a reset, centred on the body.
    Engine::Vector3 _resetBoundsSize{2.0f, 1.6f, 4.4f};
    int _health = 50;
    int _maxHealth = 50;
    // Ordered from intact to wrecked; the last is the wreck's look.
    std::vector<VehicleDamageState> _damageStates;
    int _currentDamageStateID = 0;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    int _playerHitLayerMask = 0;
    bool _isWrecked = false;
    Engine::ScopedConnection _hitConnection;
    Engine::ScopedConnection _explosionConnection;
    Engine::EventConnection _inAreaConnection;
    Engine::EventConnection _leaveAreaConnection;
    bool _isInitialized = false;
    bool _canAffectPlayer = false;
    bool _canMove = false;
    // The player's agents now inside the ride area.
    int _playerAgentsRiding = 0;
    // Seconds since the level loaded when the car last had to stop.
    float _stopMovingTime = 0.0f;
    float _targetSpeed = 0.0f;
    std::vector<Engine::Ref<DistanceCheckAgent>> _detectedObstacles;
};

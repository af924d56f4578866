#pragma once
// What the handgun and rifle fights share: the actor draws, takes a stand-off point at its own distance from
// the bird (or holds its post), runs there when far and strafes facing the bird when near, keeps its gun on
// the bird, and while still and seeing it fires every short while; the bird grabbing the gun in its hand
// gets a real weapon and leaves the actor bare-handed. The kinds say what a shot launches. A state of the
// actor's machine, main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "GameSystems/AudioManager/Sound.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine
{
class Transform;
class ParticleSystem;
} // namespace Engine
namespace Platform
{
class PathFindingService;
}
namespace Velmora::VR::Locomotion
{
class Locomotion;
}
namespace Velmora::Audio
{
class AudioManager;
}
namespace Velmora::Actors
{
class AnimatorModule;
class AttentionModule;
class BodyReferencesModule;
class EmotionsModule;
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors
namespace Velmora::Zoo::Actors
{
class ActorPersonality;
}
class ActorVoicelineManager;
class GripBase;
class HandsGrabber;
class MouthOpener;
class HandsIKModule;
class ObjectPoolMaster;
class PedestrianSensorModule;
class Projectile;
class ProjectileObjectPool;
class Weapon;
class WeaponObjectPool;

namespace Velmora::Zoo::Actors
{

class GunFightState : public Velmora::Actors::StateBase
{
public:
    enum class MovementType
    {
        None = 0,
        Walk = 1,
        Run = 2,
    };

    ~GunFightState() override;

    // The bird, its paws and the path-finding service are the scene's when none is bound.
    void Construct(Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorPersonality& actorPersonality,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                   ::HandsIKModule* handsIK, Velmora::Actors::EmotionsModule* emotions,
                   PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
                   ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener,
                   Velmora::VR::Locomotion::Locomotion* bird, HandsGrabber* grabber,
                   Platform::PathFindingService* pathFinding, Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    int StateID() const override { return _stateID; }
    void OnInitializeState() override;
    void OnDestroyState() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // The balance hooks: the spread of a shot (by stars), each bullet's damage and the pause range (by combo).
    void OverrideAccuracy(float inaccuracy) { _inaccuracyMult = inaccuracy; }
    void OverrideDamage(int damage) { _playerDamage = static_cast<float>(damage); }
    void OverrideAttackPeriod(const Engine::Vector2& period) { _attackPeriod = period; }
    float PlayerDamage() const { return _playerDamage; }

    // The animator's event relay: "GunToggle" shows or hides the gun.
    void OnEvent(const std::string& eventName);
    // The bird starting to grab the gun in the actor's hand.
    void OnGrabStarted(GripBase* grip, bool left);
    // Fires one shot now, as the shooting loop does once the actor is still, facing and seeing the bird.
    Engine::Routine Shoot();

    Engine::Transform* Target() const { return _target.Get(); }
    Engine::Transform* Gun() const { return _gun.Get(); }
    bool IsSetUp() const { return _isSetUp; }
    bool IsEntering() const { return _entering; }
    MovementType Movement() const { return _movementType; }
    float ElapsedTime() const { return _elapsedTime; }
    int DistanceToPlayer() const { return _distanceToPlayer; }
    WeaponType DropWeapon() const { return _dropWeapon; }
    void SetDropWeapon(WeaponType kind) { _dropWeapon = kind; }
    // The last weapon handed out by a drop or a snatch; null when none was.
    Weapon* GivenWeapon() const { return _givenWeapon.Get(); }
    int ShotsFired() const { return _shotsFired; }

protected:
    // `drawDelay`: seconds the gun takes out of the holster before the hands hold it (shown at once when 0).
    // `dropOnKnockout`: a knock-out from this state drops a weapon of the drop kind.
    GunFightState(int stateID, float playerDamage, float drawDelay, bool dropOnKnockout, int shotLine);

    // Launches the shot's projectiles along `aim` (unit, muzzle to the aim point) spread to `direction`.
    virtual void Fire(const Engine::Vector3& aim, const Engine::Vector3& direction) = 0;
    // The aim limited to what the upper body reaches from the facing `reference`.
    virtual Engine::Vector3 ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const = 0;
    // False when something blocks the line of fire.
    virtual bool IsLineOfFireClear() const { return true; }
    // Launches `projectile` from the muzzle along `direction` with the state's damage; nothing for null.
    void SpawnProjectile(Projectile* projectile, const Engine::Vector3& direction);
    ProjectileObjectPool* ProjectilePool() const { return _projectilePool; }
    Engine::Transform* Muzzle() const { return _projectileSpawnPoint.Get(); }
    Engine::Vector3 BirdPosition() const;

private:
    Engine::Routine Entry(int entry);
    void ChooseMovement();
    void PlaceTarget();
    void UpdateGunPose(float delta);
    void OnStateChanged(int previousState, int currentState);
    bool IsInContact() const;
    bool IsCurrent() const;
    void PutGunAway();
    Engine::Vector3 BirdVelocity() const;
    Engine::Vector3 ActorPosition() const;
    Engine::Vector3 AimPoint() const;
    Engine::Transform* BirdRig() const;

    float _duration = 10.0f;
    bool _holdPosition = false;
    bool _holdPositionUpdateOnStart = false;
    float _pathUpdateInterval = 0.2f;
    float _randomPosFactor = 1.0f;
    Engine::Vector2 _strafeUpdateInterval{1.5f, 2.5f};
    float _actorVelocityForAttackLessThan = 0.5f;
    float _vectorFromPlayerLerpSpeed = 4.0f;
    Engine::Vector2 _distanceToPlayerMinMax{2.0f, 6.0f};
    float _attackDistance = 5.0f;
    float _attackDotToPlayer = 0.5f;
    Engine::Vector2 _attackPeriod{0.0f, 1.0f};
    float _predictionMultiplier = 0.0f;
    float _verticalOffsetMultiplier = 0.0f;
    Velmora::Audio::SoundPtr _shotSound;
    WeaponType _dropWeapon = WeaponType::None;
    Engine::Ref<Engine::Transform> _gun;
    Engine::Ref<GripBase> _fakeGrip;
    Engine::Ref<Engine::Transform> _projectileSpawnPoint;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Vector3 _gunPositionOffset{};
    Engine::Ref<Engine::Transform> _leftHandIKTarget;
    Engine::Ref<Engine::Transform> _rightHandIKTarget;
    float _shotForce = 10.0f;
    float _inaccuracyMult = 0.5f;
    float _playerDamage;

    float _elapsedTime = 0.0f;
    float _pathUpdateTimer = 0.0f;
    float _strafeUpdateTimer = 0.0f;
    Engine::Vector3 _strafeOffset{};
    Engine::Vector3 _initialHoldPosition{};
    int _distanceToPlayer = 2;
    bool _isSetUp = false;
    // True from the start of an entry until its routine finishes or the state ends.
    bool _entering = false;
    // Counts entries, so a routine of an ended entry knows it is stale.
    int _entry = 0;
    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _lastTargetPosition{};
    Engine::Vector3 _lastValidPosition{};
    Engine::Vector3 _vectorFromPlayer{};
    Engine::Vector3 _initialGunLocalPosition{};
    Engine::Quaternion _initialGunLocalRotation = Engine::Quaternions::Identity;
    Engine::Ref<Engine::Transform> _gunParent;
    float _gunTransformFactor = 0.0f;
    MovementType _movementType = MovementType::None;
    int _shotsFired = 0;
    int _stateID;
    float _drawDelay;
    bool _dropOnKnockout;
    int _shotLine;
    Engine::Ref<Weapon> _givenWeapon;
    Engine::ScopedConnection _animationEvents;
    Engine::ScopedConnection _grabStarted;
    Engine::ScopedConnection _stateChanged;

    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    ActorPersonality* _actorPersonality = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIK = nullptr;
    ::HandsIKModule* _handsIK = nullptr;
    Velmora::Actors::EmotionsModule* _emotions = nullptr;
    PedestrianSensorModule* _pedestrianSensor = nullptr;
    ObjectPoolMaster* _pools = nullptr;
    ProjectileObjectPool* _projectilePool = nullptr;
    WeaponObjectPool* _weaponPool = nullptr;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    MouthOpener* _mouthOpener = nullptr;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _bird;
    Engine::Ref<HandsGrabber> _grabber;
    Engine::Ref<Platform::PathFindingService> _pathFinding;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};

} // namespace Velmora::Zoo::Actors

#pragma once
// What every armed fight of an actor shares, the street gun fights and the roof sniper alike: the gun
// taken from its holster parent and put back, the hands on it, its pose eased under the aim, the shot's
// flash, sound and spread, the strafe offset at the stand-off point, and the gun handed to the bird by a
// snatch. Base of those states of an actor's machine; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "NPC/States/Fight/FightStateBase.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
class ParticleSystem;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
namespace Velmora::Actors
{
class BodyReferencesModule;
}
class GripBase;
class HandsGrabber;
class HandsIKModule;
class ObjectPoolMaster;
class ProjectileObjectPool;
class Weapon;
class WeaponObjectPool;

namespace Velmora::Zoo::Actors
{

class GunStateBase : public FightStateBase
{
public:
    ~GunStateBase() override;
    void Serialize(Engine::Archive& archive) override;
    void OnDestroyState() override;

    // The balance hooks: each bullet's damage and the pause range, by combo.
    void OverrideDamage(int damage) { _playerDamage = static_cast<float>(damage); }
    void OverrideAttackPeriod(const Engine::Vector2& period) { _attackPeriod = period; }
    float PlayerDamage() const { return _playerDamage; }
    float Inaccuracy() const { return _inaccuracyMult; }

    // The bird starting to grab the gun in the actor's hand through its fake grip.
    virtual void OnGrabStarted(GripBase* grip, bool left) = 0;

    Engine::Transform* Gun() const { return _gun.Get(); }
    WeaponType DropWeapon() const { return _dropWeapon; }
    void SetDropWeapon(WeaponType kind) { _dropWeapon = kind; }
    // The last weapon dropped or handed over; null when none was.
    Weapon* GivenWeapon() const { return _givenWeapon.Get(); }
    int ShotsFired() const { return _shotsFired; }

protected:
    explicit GunStateBase(float playerDamage) : _playerDamage(playerDamage) {}
    void ConstructGun(Velmora::Actors::BodyReferencesModule& bodyReferences, ::HandsIKModule* handsIK,
                      ObjectPoolMaster* pools, HandsGrabber* grabber, Velmora::Audio::AudioManager* audioManager);
    // Once per actor: the fight base, the pools, the bird's paws, the gun's holster pose, the post, and the
    // watch on the machine's state changes. False when it was done before.
    bool InitializeGun();
    virtual void OnStateChanged(int previousState, int currentState) = 0;
    // The stand-off point set again, every path interval.
    virtual void PlaceTarget() = 0;
    // The aim limited to what the upper body reaches from the facing `reference`.
    virtual Engine::Vector3 ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const = 0;

    bool IsCurrent() const;
    // Where a shot from the muzzle meets the bird, led by the prediction weight.
    Engine::Vector3 AimPoint() const;
    // Faster than the shooting speed: the shot waits for the actor to slow down.
    bool IsTooFastToShoot() const;
    // The upper body in the gun's show pose, and an angry face.
    void RaiseGun();
    void ResetTimers();
    // A new random strafe offset (and crouch) once the strafe timer has run out.
    void UpdateStrafeOffset();
    // The timers run, the stand-off point placed when the path interval is up, and the gun kept on the bird.
    void TrackBird(float delta);
    // Under the actor's root, shown or (drawn from the holster) left for the clip to show.
    void AttachGun(bool show);
    void TakeGunInHands();
    void ListenForGrab();
    // Back on its holster parent at its holster pose, hidden.
    void PutGunAway();
    void ReleaseHands();
    void PlayShotEffects();
    // `aim` (unit) spread by the inaccuracy.
    Engine::Vector3 Spread(const Engine::Vector3& aim) const;
    // A real weapon of the drop kind in the bird's paw; false when there is none of that kind.
    bool GiveGunToBird(bool left);
    // Bare-handed from here; an actor made without a fist fight runs off rather than end up in no state.
    void LeaveBareHanded();
    // The legs straight and still, the upper body down and the attention let go.
    void StandDown();

    float _randomPosFactor = 1.0f;
    Engine::Vector2 _strafeUpdateInterval{1.5f, 2.5f};
    float _actorVelocityForAttackLessThan = 0.5f;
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

    float _strafeUpdateTimer = 0.0f;
    Engine::Vector3 _strafeOffset{};
    Engine::Vector3 _initialHoldPosition{};
    // Counts entries, so a routine of an ended entry knows it is stale.
    int _entry = 0;
    float _gunTransformFactor = 0.0f;
    int _shotsFired = 0;
    Engine::Ref<Weapon> _givenWeapon;
    Engine::ScopedConnection _grabStarted;

    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    ::HandsIKModule* _handsIK = nullptr;
    ProjectileObjectPool* _projectilePool = nullptr;
    WeaponObjectPool* _weaponPool = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;

private:
    // The gun eased towards its place by the body and turned to the clamped aim.
    void UpdateGunPose(float delta);

    Engine::Vector3 _initialGunLocalPosition{};
    Engine::Quaternion _initialGunLocalRotation = Engine::Quaternions::Identity;
    Engine::Ref<Engine::Transform> _gunParent;
    ObjectPoolMaster* _pools = nullptr;
    Engine::Ref<HandsGrabber> _grabber;
    Engine::ScopedConnection _stateChanged;
};

} // namespace Velmora::Zoo::Actors

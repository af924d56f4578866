#pragma once
// The roof sniper's fight (id 32): at its post it shuffles by a random offset and crouches now and then,
// keeps its rifle on the bird, and while still, facing and seeing the bird fires one sniper bullet after a
// glint of its scope. Without a wanted bird in sight it falls back to the warned watch; a knock-out drops a
// real rifle with two rounds and a snatch hands one to the bird. A state of the actor's machine, main thread
// only.

#include "GameSystems/AudioManager/Sound.h"
#include "NPC/States/Fight/FightStateBase.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Transform;
class ParticleSystem;
} // namespace Engine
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
class GripBase;
class HandsGrabber;
class HandsIKModule;
class ObjectPoolMaster;
class PedestrianSensorModule;
class ProjectileObjectPool;
class ScopeFlareController;
class Weapon;
class WeaponObjectPool;

namespace Velmora::Zoo::Actors
{

class ActorSniperShootState final : public FightStateBase
{
public:
    ~ActorSniperShootState() override;

    // The bird and its paws are the scene's when none is bound.
    void Construct(Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorPersonality& actorPersonality,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                   ::HandsIKModule* handsIK, Velmora::Actors::EmotionsModule* emotions,
                   PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
                   Velmora::VR::Locomotion::Locomotion* bird, HandsGrabber* grabber,
                   Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    int StateID() const override;
    void OnInitializeState() override;
    void OnDestroyState() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // The sniper balance hooks: each bullet's damage and the pause range, by combo.
    void OverrideDamage(int damage) { _playerDamage = static_cast<float>(damage); }
    void OverrideAttackPeriod(const Engine::Vector2& period) { _attackPeriod = period; }

    // The bird starting to grab the rifle through its fake grip.
    void OnGrabStarted(GripBase* grip, bool left);
    // The bird within the shooting cone of the actor's facing (full 3D).
    bool CheckAttackDot() const;
    // One shot: the scope glints, then a sniper bullet leaves the muzzle with the state's damage.
    Engine::Routine Shoot();

    Engine::Transform* Gun() const { return _gun.Get(); }
    float PlayerDamage() const { return _playerDamage; }
    float Inaccuracy() const { return _inaccuracyMult; }
    WeaponType DropWeapon() const { return _dropWeapon; }
    void SetDropWeapon(WeaponType kind) { _dropWeapon = kind; }
    // The last weapon dropped or handed over; null when none was.
    Weapon* GivenWeapon() const { return _givenWeapon.Get(); }
    int ShotsFired() const { return _shotsFired; }

private:
    Engine::Routine Entry(int entry);
    void OnStateChanged(int previousState, int currentState);
    void PlaceTarget();
    void UpdateGunPose(float delta);
    void PutRifleAway();
    bool IsCurrent() const;
    Engine::Vector3 AimPoint() const;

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
    Engine::Ref<ScopeFlareController> _scopeFlareController;
    Engine::Ref<Engine::Transform> _projectileSpawnPoint;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Vector3 _gunPositionOffset{};
    Engine::Ref<Engine::Transform> _leftHandIKTarget;
    Engine::Ref<Engine::Transform> _rightHandIKTarget;
    float _shotForce = 10.0f;
    float _inaccuracyMult = 0.5f;
    float _playerDamage = 35.0f;

    float _strafeUpdateTimer = 0.0f;
    Engine::Vector3 _strafeOffset{};
    Engine::Vector3 _initialHoldPosition{};
    // Counts entries, so the entry's fades of an ended entry stop writing.
    int _entry = 0;
    Engine::Vector3 _initialGunLocalPosition{};
    Engine::Quaternion _initialGunLocalRotation = Engine::Quaternions::Identity;
    Engine::Ref<Engine::Transform> _gunParent;
    float _gunTransformFactor = 0.0f;
    int _shotsFired = 0;
    Engine::Ref<Weapon> _givenWeapon;
    Engine::Tween _recoil;
    Engine::ScopedConnection _grabStarted;
    Engine::ScopedConnection _stateChanged;

    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    ::HandsIKModule* _handsIK = nullptr;
    ObjectPoolMaster* _pools = nullptr;
    ProjectileObjectPool* _projectilePool = nullptr;
    WeaponObjectPool* _weaponPool = nullptr;
    Engine::Ref<HandsGrabber> _grabber;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};

} // namespace Velmora::Zoo::Actors

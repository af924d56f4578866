#pragma once
// The fight of a SWAT soldier hanging from the police helicopter (id 31): its body is pinned, kinematic, to a
// hang point on the helicopter each physics step, its ropes swing away from the bird, its gun leads the bird
// within reach of its facing, and after each pause, with the bird close, in front and seen, it fires a volley
// of shotgun pellets. A knock-out while hanging drops a real weapon. A state of the soldier's machine; the
// state never leaves by itself. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <memory>

namespace Engine
{
class ParticleSystem;
class Transform;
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
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors
class HandsIKModule;
class ObjectPoolMaster;
class PedestrianSensorModule;
class PersistentUpdateService;
class ProjectileObjectPool;
class Weapon;
class WeaponObjectPool;

class ActorHelicopterFightState final : public Velmora::Actors::StateBase
{
public:
    ~ActorHelicopterFightState() override;

    // The bird is the scene's when none is bound.
    void Construct(Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator, ::HandsIKModule* handsIK,
                   PersistentUpdateService* persistentUpdateService, Velmora::VR::Locomotion::Locomotion* bird,
                   Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                   PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
                   Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    int StateID() const override;
    void OnInitializeState() override;
    void OnDestroyState() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // The physics-step pass: the body follows the hang point as the helicopter flies.
    void LateTick(float delta);
    // Fires one volley now, as the tick does once the pause is over and the bird close, in front and seen.
    void Shoot();

    // The point on the helicopter the body hangs from; the helicopter hands its hang points out this way.
    void SetHungPoint(Engine::Transform* point) { _hungPoint = point; }
    Engine::Transform* HungPoint() const { return _hungPoint.Get(); }
    // Where the body hangs: the hang point's position plus the offset in its axes, in its rotation.
    Engine::Vector3 HangPosition() const;
    // How many pellets a volley launches when each test of the counter draws its bound anew from `range`
    // (upper bound excluded), with `draw(low, high)` the whole-number draw.
    template <typename Draw> static int PelletCount(const Engine::Vector2Int& range, Draw draw)
    {
        int count = 0;
        while (count < draw(range.x, range.y))
            ++count;
        return count;
    }

    float AttackPeriodTimer() const { return _attackPeriodTimer; }
    int VolleysFired() const { return _volleysFired; }
    int PelletsFired() const { return _pelletsFired; }
    Weapon* DroppedWeapon() const { return _droppedWeapon.Get(); }
    WeaponType DropWeapon() const { return _dropWeapon; }
    float PlayerDamage() const { return _playerDamage; }

private:
    void RegisterTick();
    void UnregisterTick();
    void OnStateChanged(int previousState, int currentState);
    Engine::Vector3 BirdPosition() const;
    Engine::Vector3 BirdVelocity() const;
    Engine::Vector3 AimPoint() const;
    Engine::Transform* BirdRig() const;

    Engine::Ref<Engine::Transform> _ropePointBody;
    Engine::Ref<Engine::Transform> _ropePointHand;
    Engine::Ref<Engine::Transform> _hungPoint;
    Engine::Vector3 _hungPointOffset{0.0f};
    Engine::Ref<Engine::Transform> _leftHandIKTarget;
    Engine::Ref<Engine::Transform> _rightHandIKTarget;
    Velmora::Audio::SoundPtr _shotSound;
    WeaponType _dropWeapon = WeaponType::Shotgun;
    float _playerDamage = 10.0f;
    Engine::Ref<Engine::Transform> _gun;
    Engine::Ref<Engine::ParticleSystem> _shotFX;
    Engine::Vector3 _gunPositionOffset{0.0f};
    // Metres per second towards the gun's place and degrees per second towards its aim.
    float _gunTransformFactor = 180.0f;
    // Seconds: the random pause after each volley lies in [x, y].
    Engine::Vector2 _attackPeriod{1.5f, 2.5f};
    // Metres: the bird must be this close; it is the soldiers' greatest range.
    float _minAttackDistance = 10.0f;
    Engine::Ref<Engine::Transform> _projectileSpawnPoint;
    float _shotForce = 10.0f;
    float _inaccuracyMult = 0.1f;
    float _predictionMultiplier = 1.0f;
    float _verticalOffsetMultiplier = 1.0f;
    Engine::Vector2Int _shotCountRange{3, 6};

    Engine::Ref<Engine::Transform> _gunModel;
    float _attackPeriodTimer = 0.0f;
    bool _isRegisteredTick = false;
    Engine::Ref<Engine::Transform> _spine;
    std::unique_ptr<UpdateHandle> _updateHandle;
    int _volleysFired = 0;
    int _pelletsFired = 0;
    Engine::Ref<Weapon> _droppedWeapon;
    Engine::ScopedConnection _stateChanged;

    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
    ::HandsIKModule* _handsIK = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _bird;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIK = nullptr;
    PedestrianSensorModule* _pedestrianSensor = nullptr;
    ObjectPoolMaster* _pools = nullptr;
    ProjectileObjectPool* _projectilePool = nullptr;
    WeaponObjectPool* _weaponPool = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};

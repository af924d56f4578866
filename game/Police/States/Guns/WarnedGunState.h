#pragma once
// The armed guard's alert idle (id 30): at its post with the gun drawn in both hands it looks about in
// front of it, body and gun turning after the look; the bird seen at one star or more sends it to its fight
// state through the sensor's reaction, and a knock-out from here drops the gun as a real weapon. A state of
// the actor's machine, main thread only.

#include "NPC/States/Idle/IdleStateBase.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

class HandsIKModule;
class ObjectPoolMaster;
class PedestrianSensorModule;
class Weapon;
class WeaponObjectPool;

namespace Velmora::Zoo::Actors
{

class WarnedGunState final : public IdleStateBase
{
public:
    WarnedGunState() : IdleStateBase(ActorStates::WarnedGun) {}
    void Construct(PedestrianSensorModule* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::HeadIKModule* headIK,
                   ::HandsIKModule* handsIK, Velmora::Actors::LocomotionAnimatorModule& locomotion,
                   Velmora::Actors::BodyReferencesModule& bodyReferences, ObjectPoolMaster* pools);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void OnInitializeState() override;
    void OnDestroyState() override;
    void OnStartState() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    Engine::Transform* LookTarget() const { return _lookTarget.Get(); }
    Engine::Transform* Gun() const { return _gun.Get(); }
    WeaponType DropWeapon() const { return _dropWeapon; }
    void SetDropWeapon(WeaponType kind) { _dropWeapon = kind; }
    // The weapon of the last knock-out drop; null when it dropped nothing.
    Weapon* DroppedWeapon() const { return _droppedWeapon.Get(); }

private:
    void OnStateChanged(int previousState, int currentState);
    void CalculateNewLookPos();

    Engine::Ref<Engine::Transform> _gun;
    Engine::Ref<Engine::Transform> _leftHandIKTarget;
    Engine::Ref<Engine::Transform> _rightHandIKTarget;
    Engine::Vector3 _gunPositionOffset{};
    float _gunPosSpeed = 10.0f;
    float _gunRotSpeed = 180.0f;
    Engine::Vector2 _lookChangeRange{1.0f, 2.0f};
    float _rotationSpeed = 100.0f;
    float _lookRandomizationValue = 5.0f;
    WeaponType _dropWeapon = WeaponType::None;

    float _lookTimer = 0.0f;
    Engine::Ref<Engine::Transform> _lookTarget;
    Engine::Ref<Engine::Transform> _gunParent;
    Engine::Vector3 _initialGunLocalPosition{};
    Engine::Quaternion _initialGunLocalRotation = Engine::Quaternions::Identity;
    Engine::Ref<Weapon> _droppedWeapon;
    Engine::ScopedConnection _stateChanged;

    PedestrianSensorModule* _sensor = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIK = nullptr;
    ::HandsIKModule* _handsIK = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    WeaponObjectPool* _weaponPool = nullptr;
    ObjectPoolMaster* _pools = nullptr;
};

} // namespace Velmora::Zoo::Actors

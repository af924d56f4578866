/*
 * Keeps an armed guard looking about from its post and hands over as soon as that calm ends.
 * Initialisation records the post and the gun's holster pose and creates the look point that
 * everything else turns to. Each start puts the actor back on the post and the gun in its hands;
 * the update then turns body and gun after the look point, which is moved whenever its timer runs
 * out. Leaving only relaxes the body: the gun is put away by the state-change handler, and only on
 * a knock-out.
 */
#include "Police/States/Guns/WarnedGunState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Police/States/Guns/GunDrop.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

namespace
{
constexpr int RIFLE_SHOW = Fields::States::Hash("RifleShow");

Engine::Vector3 Flat(Engine::Vector3 v)
{
    v.y = 0.0f;
    return v;
}
} // namespace

BIRDTOWN_REGISTER_COMPONENT(WarnedGunState)

void WarnedGunState::Construct(PedestrianSensorModule* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                               Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::HeadIKModule* headIK,
                               ::HandsIKModule* handsIK, Velmora::Actors::LocomotionAnimatorModule& locomotion,
                               Velmora::Actors::BodyReferencesModule& bodyReferences, ObjectPoolMaster* pools)
{
    // The sensor, both IK modules and the pools may be null and are tested before use. The modules
    // that come by reference are kept as bare addresses, so they must outlive this state.
    ConstructBase(sensorModule, attentionModule, nullptr);
    _sensor = sensorModule;
    _animatorModule = &animatorModule;
    _headIK = headIK;
    _handsIK = handsIK;
    _locomotion = &locomotion;
    _bodyReferences = &bodyReferences;
    _pools = pools;
}

void WarnedGunState::Serialize(Engine::Archive& archive)
{
    // Only authored values go through the archive; the holster pose, the gun's parent and the look
    // point are taken at initialisation.
    archive.Field("_gun", _gun);
    archive.Field("_leftHandIKTarget", _leftHandIKTarget);
    archive.Field("_rightHandIKTarget", _rightHandIKTarget);
    archive.Field("_gunPositionOffset", _gunPositionOffset);
    archive.Field("_gunPosSpeed", _gunPosSpeed);
    archive.Field("_gunRotSpeed", _gunRotSpeed);
    archive.Field("_lookChangeRange", _lookChangeRange);
    archive.Field("_rotationSpeed", _rotationSpeed);
    archive.Field("_lookRandomizationValue", _lookRandomizationValue);
    archive.Field("_dropWeapon", _dropWeapon);
}

void WarnedGunState::OnInitializeState()
{
    // The look point doubles as the mark that this has run. A second pass would create another one
    // and could record the gun's pose in the hands as its holster pose.
    if (_lookTarget)
        return;
    IdleStateBase::OnInitializeState();
    Engine::Transform& root = _animatorModule->Root();
    PlaceIdlePoint(root);
    if (_pools != nullptr)
        _weaponPool = _pools->TryGetPool<WeaponObjectPool>();
    // In the world, not under the actor: a look point that turned with the body would keep it turning.
    Engine::GameObject& look = GetScene().CreateGameObject("LookTarget");
    _lookTarget = &look.GetTransform();
    if (Engine::Transform* gun = _gun.Get())
    {
        // Must be read before the first start, which moves the gun under the actor's root; the
        // knock-out puts the gun back from these three values.
        _initialGunLocalPosition = gun->GetLocalPosition();
        _initialGunLocalRotation = gun->GetLocalRotation();
        _gunParent = gun->GetParent();
    }
    // The end hook does not receive the two state ids, so the knock-out is caught through this
    // event instead.
    _stateChanged = StateMachine()->StateChanged.Subscribe([this](int previous, int current)
                                                           { OnStateChanged(previous, current); });
}

void WarnedGunState::OnDestroyState()
{
    // The subscribed lambda holds this object, so the subscription is dropped with the state.
    _stateChanged.Reset();
}

void WarnedGunState::OnDestroy()
{
    IdleStateBase::OnDestroy();
    // The look point has no parent in the actor's hierarchy and would otherwise stay behind in the
    // scene. It may already be gone or queued for destruction, hence both tests.
    if (Engine::Transform* look = _lookTarget.Get(); look != nullptr && !look->GetGameObject().IsPendingDestroy())
        Engine::Object::Destroy(&look->GetGameObject());
}

void WarnedGunState::OnStartState()
{
    IdleStateBase::OnStartState();
    // Back on the post it had at initialisation, wherever a fight left it.
    if (Engine::Transform* point = TargetPoint())
    {
        Engine::Rigidbody* body = _bodyReferences->Rigidbody();
        // The body is kinematic only while the actor is moved by its transform, so that the
        // physics does not take part in the jump.
        if (body != nullptr)
            body->SetIsKinematic(true);
        _animatorModule->Root().SetPositionAndRotation(point->GetPosition(), point->GetRotation());
        if (body != nullptr)
            body->SetIsKinematic(false);
    }
    if (_headIK != nullptr)
    {
        _headIK->SetBodyWeight(0.1f);
        _headIK->SetHeadWeight(1.0f);
    }
    if (Engine::Transform* gun = _gun.Get())
    {
        // The world pose is kept, so the gun does not jump: it starts where the holster had it and
        // the update eases it to its hold place.
        gun->SetParent(&_animatorModule->Root(), true);
        gun->GetGameObject().SetActive(true);
    }
    if (_handsIK != nullptr)
    {
        _handsIK->SetLeftHandTarget(_leftHandIKTarget.Get());
        _handsIK->SetRightHandTarget(_rightHandIKTarget.Get());
        _handsIK->SetWeightToAll(1.0f);
    }
    _gunPosSpeed = 1.0f;
    // A strafe state that is already playing is not started again from its beginning.
    if (!_animatorModule->IsState(Fields::Layers::BASE_LAYER, {Fields::States::STRAFE}))
        _animatorModule->Play(Fields::States::STRAFE, Fields::Layers::BASE_LAYER);
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 1.0f);
    _animatorModule->Play(RIFLE_SHOW, Fields::Layers::UPPER_BODY);
    // Has to come before the turn: on the first start the look point has not been placed yet.
    CalculateNewLookPos();
    _locomotion->TurnToTarget(*_lookTarget, false);
    if (auto* legs = _locomotion->LegsFixer())
    {
        // The legs are held in one random crouch for the whole stay; the end of the state lifts
        // both settings again.
        legs->SetIsForceIgnore(true);
        legs->Crouch(Engine::Random::Range(0.0f, 0.9f));
    }
}

// Picks a point ten units in front of the post plus a random offset of fixed length. It starts
// from the post's facing, not the actor's, so the looks never drift away from the guarded side.
// With the default offset of 5 and a level post, the look strays at most 30 degrees from straight
// ahead, as 5 / 10 is the sine of 30.
void WarnedGunState::CalculateNewLookPos()
{
    Engine::Transform* point = TargetPoint();
    if (point == nullptr || !_lookTarget)
        return;
    Engine::Vector3 p = point->GetPosition();
    Engine::Vector3 look = p + point->Forward() * 10.0f + Engine::Random::OnUnitSphere() * _lookRandomizationValue;
    // A low post never looks at the ground below it.
    look.y = std::max(look.y, p.y);
    _lookTarget->SetPosition(look);
    if (_attentionModule != nullptr)
        _attentionModule->SetTarget(look, -1.0f);
    // Set here, so that the placing on start gets a full interval too.
    _lookTimer = Engine::Random::Range(_lookChangeRange.x, _lookChangeRange.y);
}

void WarnedGunState::OnUpdateState(float delta)
{
    // A bird detected without a star is ignored and the guard goes on looking about.
    if (_sensor != nullptr && _sensor->IsPlayerDetected() && _sensor->WantedSystem() != nullptr &&
        _sensor->WantedSystem()->CurrentStars() >= 1)
    {
        _sensor->TryToReact();
        // The reaction can change the state, so nothing below may pose the body or gun after it.
        return;
    }
    _lookTimer -= delta;
    if (_lookTimer <= 0.0f)
        CalculateNewLookPos();
    Engine::Transform* gun = _gun.Get();
    if (!_lookTarget || gun == nullptr)
        return;
    Engine::Transform& root = _animatorModule->Root();
    Engine::Vector3 actor = root.GetPosition();
    // Without its height the direction turns the body about the vertical only, and a high look
    // point does not tilt it.
    Engine::Vector3 toLook = Flat(_lookTarget->GetPosition() - actor);
    Engine::Transform& body = _animatorModule->GetTransform();
    // A look point straight above the actor leaves no direction to turn to, so the body keeps its
    // rotation.
    if (Engine::Magnitude(toLook) > 0.00001f)
        body.SetRotation(
            Engine::RotateTowards(body.GetRotation(), Engine::LookRotation(toLook), _rotationSpeed * delta));
    // The hold place follows the actor's root, so it is worked out anew each frame. At the speed
    // of 1 set on start, a gun half a unit away needs about half a second to reach it.
    Engine::Vector3 home = actor + root.TransformVector(_gunPositionOffset);
    Engine::Vector3 position = Engine::MoveTowards(gun->GetPosition(), home, _gunPosSpeed * delta);
    // Measured from the gun rather than from the actor, then limited around the root's forward, so
    // the gun is not turned to a point the stance cannot follow.
    Engine::Vector3 aim = VLM::Utilities::ClampDirection(_lookTarget->GetPosition() - gun->GetPosition(),
                                                         root.Forward(), Engine::Vector2(0.0f, 60.0f));
    Engine::Quaternion rotation = gun->GetRotation();
    if (Engine::Magnitude(aim) > 0.00001f)
        rotation = Engine::RotateTowards(rotation, Engine::LookRotation(aim), _gunRotSpeed * delta);
    gun->SetPositionAndRotation(position, rotation);
}

void WarnedGunState::OnEndState(bool)
{
    // The gun, its parent and the hand targets stay as they are here.
    IdleStateBase::OnEndState(false);
    _locomotion->Stop();
    if (auto* legs = _locomotion->LegsFixer())
    {
        legs->SetIsForceIgnore(false);
        legs->Crouch(0.0f);
    }
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 0.0f);
    if (_attentionModule != nullptr)
        _attentionModule->ResetAttention();
}

void WarnedGunState::OnStateChanged(int previousState, int currentState)
{
    // The event reports every change of the machine; only the step from this state straight into
    // the knock-out counts.
    if (previousState != StateID() || currentState != ActorStatesBase::Knockout)
        return;
    if (Engine::Transform* gun = _gun.Get())
    {
        // The parent comes first, because the recorded pose is local to it.
        gun->SetParent(_gunParent.Get(), false);
        gun->SetLocalPositionAndRotation(_initialGunLocalPosition, _initialGunLocalRotation);
        gun->GetGameObject().SetActive(false);
    }
    if (_handsIK != nullptr)
    {
        _handsIK->SetWeightToAll(0.0f);
        _handsIK->SetLeftHandTarget(nullptr);
        _handsIK->SetRightHandTarget(nullptr);
    }
    // The gun that was held is only hidden above; what lies in the world afterwards is a separate
    // weapon, placed at the hand.
    _droppedWeapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->HandGunTransform(), true);
}

} // namespace Velmora::Zoo::Actors

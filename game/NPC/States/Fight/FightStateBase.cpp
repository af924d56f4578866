/*
 * Holds the shared steps that a derived fight state calls in its own order. ConstructBase must run
 * first, since ActorPosition and the pose methods use the animator module without a null test.
 * InitializeBase then fills the gaps from the scene and creates the target that the derived state
 * places and walks to. FaceBird and RaiseUpperBody suit entry, LowerUpperBody exit, and
 * GaveUpWithoutContact an update.
 */
#include "NPC/States/Fight/FightStateBase.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/Sensing/IPoliceSpawner.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "platform/pathfinding/PathFindingService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

FightStateBase::~FightStateBase() = default;

// Stores plain pointers and takes no ownership. The pointer arguments may be null: the optional
// modules are tested before each use, and a null bird or path finding is looked up in
// InitializeBase.
void FightStateBase::ConstructBase(Velmora::Actors::AnimatorModule& animatorModule,
                                   Velmora::Actors::LocomotionAnimatorModule& locomotion,
                                   ActorPersonality& actorPersonality,
                                   Velmora::Actors::AttentionModule* attentionModule,
                                   Velmora::Actors::HeadIKModule* headIK, Velmora::Actors::EmotionsModule* emotions,
                                   PedestrianSensorModule* pedestrianSensor, Velmora::VR::Locomotion::Locomotion* bird,
                                   Platform::PathFindingService* pathFinding)
{
    _animatorModule = &animatorModule;
    _locomotion = &locomotion;
    _actorPersonality = &actorPersonality;
    _attentionModule = attentionModule;
    _headIK = headIK;
    _emotions = emotions;
    _pedestrianSensor = pedestrianSensor;
    _bird = bird;
    _pathFinding = pathFinding;
}

bool FightStateBase::InitializeBase()
{
    // The target doubles as the mark that setup is done, so a repeated call cannot create a second
    // one.
    if (_target)
        return false;
    if (!_bird)
        _bird = GetScene().FindObjectOfType<Velmora::VR::Locomotion::Locomotion>();
    if (!_pathFinding)
        _pathFinding = GetScene().FindObjectOfType<Platform::PathFindingService>();
    // In the world, not under the actor: the actor walks to it, and a target that moved with it would run ahead.
    Engine::GameObject& target = GetScene().CreateGameObject("FightTarget");
    _target = &target.GetTransform();
    return true;
}

void FightStateBase::OnDestroy()
{
    // The target is not a child of the actor, so it would outlive it if not destroyed here. The
    // pending test avoids a second destroy when it is already on its way out.
    if (Engine::Transform* target = _target.Get(); target != nullptr && !target->GetGameObject().IsPendingDestroy())
        Engine::Object::Destroy(&target->GetGameObject());
}

Engine::Transform* FightStateBase::BirdRig() const
{
    return _bird ? _bird->LocomotionRigTransform() : nullptr;
}

Engine::Vector3 FightStateBase::BirdPosition() const
{
    Engine::Transform* rig = BirdRig();
    // Without a rig the bird counts as standing on the actor, so differences come out zero and
    // callers must cope with a zero direction.
    return rig != nullptr ? rig->GetPosition() : ActorPosition();
}

Engine::Vector3 FightStateBase::ActorPosition() const
{
    return _animatorModule->Root().GetPosition();
}

// Drops the height so that distance is measured along the ground: (3, 4, 4) becomes (3, 0, 4),
// with length 5.
Engine::Vector3 FightStateBase::Flat(Engine::Vector3 v)
{
    v.y = 0.0f;
    return v;
}

// Gives zero for a vector too short to have a direction, which avoids dividing by zero; (3, 0, 4)
// gives (0.6, 0, 0.8).
Engine::Vector3 FightStateBase::UnitOrZero(const Engine::Vector3& v)
{
    float length = Engine::Magnitude(v);
    return length > 0.00001f ? v / length : Engine::Vector3{};
}

void FightStateBase::FaceBird()
{
    // An actor already strafing is left alone, so its clip does not start again.
    if (!_animatorModule->IsState(Fields::Layers::BASE_LAYER, {Fields::States::STRAFE}))
        _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.2f);
    if (_attentionModule != nullptr)
        _attentionModule->SetTarget(BirdRig(), -1.0f, true);
    if (_headIK != nullptr)
    {
        _headIK->SetBodyWeight(0.1f);
        _headIK->SetHeadWeight(1.0f);
    }
}

// At full weight the pose covers the base layer's strafe on the upper body; LowerUpperBody takes
// the weight back to zero.
void FightStateBase::RaiseUpperBody(int pose)
{
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 1.0f);
    _animatorModule->Play(pose, Fields::Layers::UPPER_BODY);
    if (_emotions != nullptr)
        _emotions->ChangeEmotion(EmotionType::Angry, 100.0f, 1.0f, -1.0f);
}

void FightStateBase::LowerUpperBody()
{
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 0.0f);
    if (_emotions != nullptr)
        _emotions->ResetEmotion(1.0f);
}

// Sight of the player is enough for any actor type. Unseen, only police can stay in contact, and
// without a sensor nobody can.
bool FightStateBase::IsInContact() const
{
    if (_pedestrianSensor == nullptr)
        return false;
    if (_pedestrianSensor->IsPlayerDetected())
        return true;
    if (_actorPersonality->ActorType() != ::ActorType::Police)
        return false;
    IWantedLevel* wanted = _pedestrianSensor->WantedSystem();
    IPoliceSpawner* spawner = _pedestrianSensor->PoliceSpawner();
    // The budget is inclusive: with a maximum of 3, a count of 3 still holds contact and 4 does
    // not.
    return wanted != nullptr && spawner != nullptr && wanted->CurrentStars() >= 1 &&
           spawner->CurrentPoliceAggroCount() <= spawner->MaxPoliceAggroCount();
}

// Only an unbroken loss of contact counts. With a duration of 10, six seconds without contact and
// then one update in contact start the count from zero. On true the state has already been
// changed, so the caller should leave its update at once.
bool FightStateBase::GaveUpWithoutContact(float delta)
{
    if (IsInContact())
    {
        _elapsedTime = 0.0f;
        return false;
    }
    _elapsedTime += delta;
    if (_elapsedTime < _duration)
        return false;
    StateMachine()->ChangeState(ActorStates::ReturnToIdle);
    return true;
}

} // namespace Velmora::Zoo::Actors

/*
 * Brings a fallen actor back to its feet in one coroutine, StepByStep, while the per-frame update
 * stays empty. The coroutine waits until IsWatched clears the spot given by HomeSpot, ends the
 * ragdoll, moves the actor, plays the matching clip and only then asks NextState where to go.
 * OnStartState and OnEndState switch attention off and on around all of this, the wait included.
 * Camera, personality, sensor and player rig may each be absent, and every check has an answer for
 * that.
 */
#include "NPC/States/ActorStandupState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/States/Idle/IdleStateBase.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;
using Velmora::Actors::ActorStatesBase;

BIRDTOWN_REGISTER_COMPONENT(ActorStandupState)

void ActorStandupState::Construct(Velmora::Actors::AnimatorModule& animatorModule,
                                  Velmora::Actors::AttentionModule* attentionModule, RagdollModule& ragdollModule,
                                  Velmora::Actors::EmotionsModule* emotionsModule, ActorPersonality* actorPersonality,
                                  Velmora::Actors::BodyReferencesModule& bodyReferences,
                                  PedestrianSensorModule* pedestrianSensor, IListenerRigSource* playerRig)
{
    _animatorModule = &animatorModule;
    _attentionModule = attentionModule;
    _ragdollModule = &ragdollModule;
    _emotionsModule = emotionsModule;
    _actorPersonality = actorPersonality;
    _bodyReferences = &bodyReferences;
    _pedestrianSensor = pedestrianSensor;
    _playerRig = playerRig;
}

void ActorStandupState::Serialize(Engine::Archive& archive)
{
    archive.Field("_standupAnimDuration", _standupAnimDuration);
    archive.Field("_actorBoundSize", _actorBoundSize);
}

void ActorStandupState::Awake()
{
    // Looked up once; a camera that becomes the main one later is not noticed. With none, only the
    // bird's distance can mark the spot as watched.
    _mainCamera = Engine::Camera::Main(GetRuntime());
}

int ActorStandupState::StateID() const
{
    return ActorStatesBase::Standup;
}

void ActorStandupState::OnStartState()
{
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(false);
}

void ActorStandupState::OnEndState(bool byDestroy)
{
    // Whatever follows, the actor looks around again; the panic run and fights switch it off themselves.
    // Not when the actor is going: that would register a tick of a component being destroyed.
    if (_attentionModule != nullptr && !byDestroy)
        _attentionModule->SetEnabled(true);
}

Engine::Transform* ActorStandupState::HomeSpot() const
{
    // The cast gives null both for a missing idle state and for one that is not an IdleStateBase,
    // so either case means there is no home spot.
    auto* idle = dynamic_cast<IdleStateBase*>(StateMachine()->IdleState());
    return idle != nullptr ? idle->TargetPoint() : nullptr;
}

bool ActorStandupState::IsWatched(const Engine::Transform& homeSpot) const
{
    Engine::Vector3 home = homeSpot.GetPosition();
    // The test box takes its place and rotation from the home spot, not from the fallen actor,
    // because it asks whether the actor would be seen appearing there.
    if (Engine::Camera* camera = _mainCamera.Get();
        camera != nullptr && VLM::Utilities::IsBoxVisible(home, _actorBoundSize, homeSpot.GetRotation(), *camera))
        return true;
    if (Engine::Transform* bird = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr)
    {
        Engine::Vector3 d = bird->GetPosition() - home;
        // Height is ignored and squares are compared: an offset of (0.6, 5, 0.7) gives 0.36 + 0.49
        // = 0.85 and counts as watched, while (1, 0, 1) gives 2 and does not.
        if (d.x * d.x + d.z * d.z <= 1.0f)
            return true;
    }
    return false;
}

int ActorStandupState::NextState() const
{
    IWantedLevel* wanted = _pedestrianSensor != nullptr ? _pedestrianSensor->WantedSystem() : nullptr;
    // Hiding outranks character. Without a sensor or a wanted system the bird counts as not
    // hiding.
    if (wanted != nullptr && wanted->IsInsideHideZone())
        return ActorStates::ReturnToIdle;
    Velmora::Actors::StateBase* fight = StateMachine()->FightState();
    // An actor without a personality counts as a coward and therefore flees.
    ActorCharacter character =
        _actorPersonality != nullptr ? _actorPersonality->ActorCharacter() : ActorCharacter::Coward;
    // The random draw happens only for a neutral character, which flees about half the time. Any
    // character other than these two goes on to fight.
    bool flee =
        character == ActorCharacter::Coward || (character == ActorCharacter::Neutral && Engine::Random::Value() > 0.5f);
    // A personality without a fight state flees rather than change to no state.
    return flee || fight == nullptr ? ActorStates::ActorPanicRun : fight->StateID();
}

Engine::Routine ActorStandupState::StepByStep()
{
    Engine::WaitForNextFrame nextFrame;
    // One frame always passes before the first check, so the actor stays down for that long even
    // when its spot is unwatched.
    co_await nextFrame;
    Engine::Transform* home = HomeSpot();
    while (home != nullptr && IsWatched(*home))
    {
        co_await nextFrame;
        // Fetched anew each frame, so a changed target point is followed. If it disappears, the
        // wait ends and the actor gets up in place.
        home = HomeSpot();
    }
    if (_emotionsModule != nullptr)
        _emotionsModule->ChangeEmotion(EmotionType::Sad, 100.0f, 1.0f, -1.0f);
    Engine::Rigidbody* rootBone = _ragdollModule->RootBone();
    // Read before the ragdoll is switched off, while the root bone still shows how the actor fell.
    // Without a root bone the level default leads to the stand-up from the back.
    Engine::Vector3 forward = rootBone != nullptr ? rootBone->GetTransform().Forward() : Engine::Vector3(0, 0, 1);
    _ragdollModule->DeactivateRagdoll();
    // No home spot (an idle state without one): the actor gets up where it lies.
    if (home != nullptr)
    {
        Engine::Vector3 spot = home->GetPosition();
        // The root and the physics body are both moved, so that the body does not stay behind at
        // the place of the fall. The rotation is left as it is.
        _animatorModule->Root().SetPosition(spot);
        if (Engine::Rigidbody* body = _bodyReferences->Rigidbody())
            body->SetPosition(spot);
    }
    // A root bone facing (0, -0.9, 0.4) gives -0.9, so the actor lies on its front; facing (0,
    // 0.9, 0.4) it lies on its back. Exactly level counts as the back.
    bool faceDown = Engine::Dot(forward, Engine::Vector3(0.0f, 1.0f, 0.0f)) < 0.0f;
    _animatorModule->Play(faceDown ? Fields::States::STAND_UP_FRONT : Fields::States::STAND_UP_BACK,
                          Fields::Layers::BASE_LAYER);
    Engine::WaitForSeconds first(0.2f);
    co_await first;
    // Both waits together last the clip's duration: 0.2 + 1.3 s for the default 1.5. The duration
    // therefore has to be at least 0.2, or this wait turns negative.
    Engine::WaitForSeconds rest(_standupAnimDuration - 0.2f);
    co_await rest;
    _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.2f);
    // Waits out the cross-fade, so the next state starts from a finished strafe pose, 1.7 s after
    // the clip began with the default duration.
    Engine::WaitForSeconds blend(0.2f);
    co_await blend;
    // The choice is made only now, so a bird that hid during the animation still counts. This has
    // to remain the last step, as it ends the state that runs this coroutine.
    StateMachine()->ChangeState(NextState());
}

} // namespace Velmora::Zoo::Actors

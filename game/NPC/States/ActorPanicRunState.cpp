/*
 * Makes the actor run by moving a goal object that the locomotion was told to follow. OnStartState
 * issues a single MoveTo toward that object; afterwards PickNewGoal only shifts it and has the
 * path rebuilt. OnUpdateState keeps two clocks, one for the whole run and one for the current
 * goal. OnInitializeState must have supplied the goal before the state starts, because it is used
 * there without a check. OnEndState restores the run factor, the attention and the upper-body
 * layer, unless the actor is being destroyed.
 */
#include "NPC/States/ActorPanicRunState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"

#include "platform/pathfinding/PathFindingService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

namespace
{
// The upper-body clip of the panic run, on the "UpperBody" layer.
constexpr int ArmsUp = Fields::States::Hash("ArmsUp");
} // namespace

BIRDTOWN_REGISTER_COMPONENT(ActorPanicRunState)

void ActorPanicRunState::Construct(Velmora::Actors::Actor& actor, Velmora::Actors::AttentionModule* attentionModule,
                                   Velmora::Actors::LocomotionAnimatorModule& locomotion,
                                   Velmora::Actors::AnimatorModule& animatorModule,
                                   ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener,
                                   Platform::PathFindingService* pathFinding)
{
    _actor = &actor;
    _attentionModule = attentionModule;
    _locomotion = &locomotion;
    _animatorModule = &animatorModule;
    _actorVoicelineManager = actorVoicelineManager;
    _mouthOpener = mouthOpener;
    _pathFinding = pathFinding;
}

void ActorPanicRunState::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_changeTargetPeriodRange", _changeTargetPeriodRange);
    archive.Field("_target", _target);
}

int ActorPanicRunState::StateID() const
{
    return ActorStates::ActorPanicRun;
}

void ActorPanicRunState::OnInitializeState()
{
    // A goal set through serialization is kept, and OnDestroy destroys it just like a created one.
    if (_target)
        return;
    // In the world, not under the state: the actor's own object moves, and a goal under it would run ahead.
    Engine::GameObject& target = GetScene().CreateGameObject("PanicRunTarget");
    _target = &target.GetTransform();
}

Platform::PathFindingService* ActorPanicRunState::PathFinding()
{
    // The lookup waits until a goal is needed and its result is kept. While the scene has no such
    // service, each new goal searches again.
    if (!_pathFinding)
        _pathFinding = GetScene().FindObjectOfType<Platform::PathFindingService>();
    return _pathFinding.Get();
}

void ActorPanicRunState::PlayRunInPanic()
{
    // Both parts are optional; without either of them the actor runs silently.
    if (_actorVoicelineManager != nullptr && _mouthOpener != nullptr)
        _actorVoicelineManager->PlayOnActor(*_mouthOpener, VoicelineType::RunInPanic, false, false);
}

void ActorPanicRunState::OnStartState()
{
    PlayRunInPanic();
    // Updates are ignored until the whole start has gone through, so no goal is picked before the
    // move exists.
    _isSetUp = false;
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(false);
    // An actor already in the strafe state is not faded into it again, which would restart the
    // blend.
    if (!_animatorModule->IsState(Fields::Layers::BASE_LAYER, {Fields::States::STRAFE}))
        _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.2f);
    // OnEndState leaves this layer at weight 0, so it has to be raised for ArmsUp to show.
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 1.0f);
    _animatorModule->Play(ArmsUp, Fields::Layers::UPPER_BODY);
    _locomotion->SetRunFactor(1.0f);
    Engine::Transform& root = _animatorModule->Root();
    // A provisional goal one unit ahead gives MoveTo a direction to start in; the first update
    // replaces it.
    _target->SetPosition(root.GetPosition() + root.Forward());
    // A reset of the locomotion before the new move.
    _locomotion->SetEnabled(false);
    _locomotion->SetEnabled(true);
    _locomotion->MoveTo(*_target, Velmora::Actors::LocomotionType::Default, Velmora::Actors::PathfindingType::OnStart,
                        false, 0.01f, false, true, true);
    // Zero makes the first update pick a random goal at once instead of waiting out a period.
    _changeTargetTimer = 0.0f;
    _elapsedTime = 0.0f;
    _isSetUp = true;
}

void ActorPanicRunState::OnUpdateState(float delta)
{
    if (!_isSetUp)
        return;
    _elapsedTime += delta;
    // Time is checked before the goal, and the return matters: after ChangeState this state must
    // not steer the locomotion any more.
    if (_elapsedTime >= _duration)
    {
        StateMachine()->ChangeState(ActorStates::ReturnToIdle);
        return;
    }
    // The new goal comes on the update after the timer has reached zero. A period of 1.5 with
    // steps of 0.5 counts 1.0, 0.5, 0 and picks on the fourth update; any overshoot is dropped.
    if (_changeTargetTimer > 0.0f)
        _changeTargetTimer -= delta;
    else
        PickNewGoal();
}

void ActorPanicRunState::PickNewGoal()
{
    PlayRunInPanic();
    _changeTargetTimer = Engine::Random::Range(_changeTargetPeriodRange.x, _changeTargetPeriodRange.y);
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 1.0f);
    // A point (0.3, -0.6) in the unit circle becomes an offset of 3 along X and -6 along Z; the
    // height stays that of the actor's root.
    Engine::Vector2 offset = Engine::Random::InsideUnitCircle() * 10.0f;
    Engine::Vector3 goal = _animatorModule->Root().GetPosition() + Engine::Vector3(offset.x, 0.0f, offset.y);
    // Without a service or a nearest point the raw random goal is used. A snapped goal may lie
    // somewhat farther away than the 10 units drawn.
    if (Platform::PathFindingService* pathFinding = PathFinding())
        if (auto nearest = pathFinding->GetNearest(goal))
            goal = nearest->position;
    _target->SetPosition(goal);
    // The move in progress already follows this transform, so a rebuilt path is enough and no
    // second MoveTo is issued.
    _locomotion->ForceRebuildPath();
}

void ActorPanicRunState::OnDestroy()
{
    // The goal lives outside the actor's hierarchy and would otherwise outlast it. When the scene
    // goes down, it may already be gone or marked for destruction, hence both tests.
    if (Engine::Transform* target = _target.Get(); target != nullptr && !target->GetGameObject().IsPendingDestroy())
        Engine::Object::Destroy(&target->GetGameObject());
}

void ActorPanicRunState::OnEndState(bool byDestroy)
{
    _isSetUp = false;
    // With the actor being destroyed, its other modules may be going too, so nothing on them is
    // restored.
    if (byDestroy)
        return;
    _locomotion->SetRunFactor(0.0f);
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(true);
    _locomotion->Stop();
    // The arms clip is hidden by its layer's weight, not stopped.
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 0.0f);
}

} // namespace Velmora::Zoo::Actors

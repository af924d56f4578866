/*
 * Turns a disco explosion into damage and then a timed dance that ends in a knock-out. The
 * explosion handler is subscribed when the state is initialized, so it also runs while another
 * state is active, and it either enters this state or refills the timer of a dance under way. The
 * start hook picks a dance, detaches the ball and effect from the actor and grows the ball;
 * updates spin it and count down. One tween handle is shared by the growing and the shrinking, so
 * each hook kills the old tween before it starts another.
 */
#include "NPC/States/Effects/DiscoDanceState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/DiscoExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(DiscoDanceState)

using Velmora::Actors::ActorStatesBase;

void DiscoDanceState::Construct(ActorPersonality*, GameplayEventSystem*,
                                Velmora::Actors::AnimatorModule& animatorModule,
                                Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator,
                                Velmora::Actors::HealthModule& healthModule,
                                Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                                Velmora::Actors::EmotionsModule* emotionsModule)
{
    _animatorModule = &animatorModule;
    _locomotionAnimator = locomotionAnimator;
    _healthModule = &healthModule;
    _bodyReferencesModule = &bodyReferencesModule;
    _emotionsModule = emotionsModule;
}

void DiscoDanceState::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_qesReceiver", _qesReceiver);
    archive.Field("_discoBall", _discoBall);
    archive.Field("_rotationSpeed", _rotationSpeed);
    archive.Field("_discoVFX", _discoVFX);
}

int DiscoDanceState::StateID() const
{
    return ActorStates::DiscoDance;
}

void DiscoDanceState::OnInitializeState()
{
    // Without a receiver no explosion is heard, and the dance can be entered only by a state
    // change from elsewhere.
    if (Velmora::QES::QESReceiver* receiver = _qesReceiver.Get())
        _discoConnection = receiver->Subscribe<Velmora::QES::DiscoExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message) { OnDiscoExplode(message); });
}

void DiscoDanceState::OnDestroyState()
{
    // The handler captures this object, so the connection has to go before the state does.
    _discoConnection.Reset();
    _discoBallTween.Kill();
}

float DiscoDanceState::DanceSeconds() const
{
    // A duration of 0, the default, gives 1 s, while 5 gives 5. Both the start and a refill go
    // through here, so the minimum holds for each.
    return std::max(_duration, MinDanceSeconds);
}

void DiscoDanceState::OnDiscoExplode(Velmora::QES::QESEventMessage& message)
{
    // An actor already down or getting up takes neither damage nor a dance from the explosion.
    Velmora::Actors::StateMachineModule* machine = StateMachine();
    if (machine == nullptr || machine->IsState(ActorStatesBase::Knockout) || machine->IsState(ActorStatesBase::Standup))
        return;
    // The cast is unchecked and relies on the subscription being for this message type; a direct
    // caller must pass the same type.
    const auto& disco = static_cast<const Velmora::QES::DiscoExplosionEventMessage&>(message);
    // The direction runs from the explosion to the actor and isn't normalized, so its length is
    // the distance. Damage is rounded to the nearest whole number, halves away from zero: 12.5
    // becomes 13 and 0.4 becomes 0.
    HitParams hit({}, ImpactType::None, {}, disco.position, _animatorModule->Root().GetPosition() - disco.position,
                  -1.0f, static_cast<int32_t>(std::lround(disco.damage)));
    _healthModule->ApplyDamage(hit);
    // The damage may itself have knocked the actor out. The state is therefore tested again, or
    // the dance would replace the knock-out.
    if (machine->IsState(ActorStatesBase::Knockout))
        return;
    // Only the timer is refilled: changing to the same state could restart the animation and the
    // ball's growth.
    if (machine->IsState(ActorStates::DiscoDance))
        _timer = DanceSeconds();
    else
        machine->ChangeState(ActorStates::DiscoDance);
}

void DiscoDanceState::OnStartState()
{
    _timer = DanceSeconds();
    namespace States = Velmora::Actors::ActorAnimatorFields::States;
    const int dances[] = {States::DANCE1, States::DANCE2, States::DANCE3};
    // The draw gives 0 to 2, matching the three entries; a longer list needs a larger upper bound
    // here.
    _animatorModule->CrossFadeInFixedTime(dances[Engine::Random::Range(0, 3)], 0.2f);
    if (_emotionsModule != nullptr)
        _emotionsModule->ChangeEmotion(EmotionType::Happy, 100.0f, 1.0f, -1.0f);
    if (_locomotionAnimator != nullptr)
        _locomotionAnimator->Stop();
    Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody();
    Engine::Vector3 at = body != nullptr ? body->GetPosition() : _animatorModule->Root().GetPosition();
    // A shrink left over from the previous dance would fight the growth and switch the ball off
    // when it completed.
    _discoBallTween.Kill();
    if (Engine::Transform* ball = _discoBall.Get())
    {
        // Placed in world space and then detached, so the ball hangs where the dance began and
        // doesn't follow the body. A body at height 0.9 puts it at 3.025.
        ball->SetPosition(at + Engine::Vector3(0.0f, DiscoBallHeight, 0.0f));
        ball->SetParent(nullptr, true);
        ball->GetGameObject().SetActive(true);
        ball->SetLocalScale(Engine::Vector3(0.0f));
        // The tween callbacks hold this reference instead of a raw pointer because the detached
        // ball can be destroyed while the tween runs; they then do nothing.
        Engine::Ref<Engine::Transform> ref(ball);
        _discoBallTween = GetRuntime()
                              .Tweens()
                              .To([ref] { return ref ? ref->GetLocalScale() : Engine::Vector3(0.0f); },
                                  [ref](Engine::Vector3 v)
                                  {
                                      if (ref)
                                          ref->SetLocalScale(v);
                                  },
                                  Engine::Vector3(1.0f), 0.2f)
                              .SetEase(Engine::Ease::OutBack);
    }
    if (Engine::Transform* vfx = _discoVFX.Get())
    {
        vfx->SetPosition(at);
        vfx->SetParent(nullptr, true);
        vfx->GetGameObject().SetActive(true);
    }
}

void DiscoDanceState::OnUpdateState(float delta)
{
    _timer -= delta;
    // Scaled by the update's length, so the speed doesn't depend on the frame rate: 50 degrees per
    // second over 0.02 s turns the ball by 1 degree.
    if (Engine::Transform* ball = _discoBall.Get())
        ball->Rotate(Engine::Vector3(0.0f, _rotationSpeed * delta, 0.0f), Engine::Space::Self);
    if (_timer <= 0.0f)
        _healthModule->KnockOut(ImpactType::None, Engine::Vector3(0.0f), Engine::Vector3(0.0f), true);
}

void DiscoDanceState::OnEndState(bool byDestroy)
{
    // Comes before the destruction test so that no growth tween outlives the state, even when
    // nothing else is cleaned up.
    _discoBallTween.Kill();
    if (byDestroy)
        return;
    if (_emotionsModule != nullptr)
        _emotionsModule->ResetEmotion(1.0f);
    Engine::Transform* ball = _discoBall.Get();
    if (ball == nullptr)
        return;
    // The shrink goes on after the state has ended, so its callbacks capture only the ball
    // reference and never this object. It starts from the current scale: a dance cut off while the
    // ball is at 0.4 shrinks from 0.4.
    Engine::Ref<Engine::Transform> ref(ball);
    _discoBallTween = GetRuntime()
                          .Tweens()
                          .To([ref] { return ref ? ref->GetLocalScale() : Engine::Vector3(0.0f); },
                              [ref](Engine::Vector3 v)
                              {
                                  if (ref)
                                      ref->SetLocalScale(v);
                              },
                              Engine::Vector3(0.0f), 0.2f)
                          .SetEase(Engine::Ease::InBack)
                          .OnComplete(
                              [ref]
                              {
                                  // Switched off only once the scale has reached 0, so the ball
                                  // doesn't vanish abruptly.
                                  if (ref)
                                      ref->GetGameObject().SetActive(false);
                              });
}

} // namespace Velmora::Zoo::Actors

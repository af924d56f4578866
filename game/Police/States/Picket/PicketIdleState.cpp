/*
 * Each run picks one pose, sets the mirror flag from the hands that are already full, starts the
 * animation and lets AttachSocket borrow a prop from the picket system. What a run changes (head
 * and body weights, mirror flag, prop, pool reservation) is put back in OnEndState. Taking from
 * and releasing to the pools both go by the actor, so no record is kept of which pool served it.
 * An empty pose list still stops locomotion and sets the weights, but plays nothing.
 */
#include "Police/States/Picket/PicketIdleState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Police/Picket/PicketSystem.h"
#include "Sockets/Sockets/SocketAttachOnStart.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

BIRDTOWN_REGISTER_COMPONENT(PicketIdleState)

void PicketIdleState::Serialize(Engine::Archive& archive)
{
    archive.Field("_states", _states);
    archive.Field("_leftHand", _leftHand);
    archive.Field("_rightHand", _rightHand);
}

void PicketIdleState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    PlaceIdlePoint(_animatorModule->Root());
}

int PicketIdleState::ChoosePose(const std::vector<PicketAnimation>& states, int start, bool handBusy)
{
    const int count = static_cast<int>(states.size());
    // Without this an empty list would fall through to the last return and hand back `start`, an
    // index that names no entry.
    if (count == 0)
        return -1;
    if (!handBusy)
        return start;
    // At most once round: a list of both-hands poses only must not hold the game.
    for (int step = 0; step < count; ++step)
    {
        // The modulo wraps the search past the end of the list. With 4 poses, `start` 3 and entry
        // 3 needing both hands, step 1 gives (3 + 1) % 4 = 0, so entry 0 is tried next.
        int index = (start + step) % count;
        if (states[static_cast<size_t>(index)].BusyHand != PicketAnimationHand::Both)
            return index;
    }
    return start;
}

void PicketIdleState::OnStartState()
{
    IdleStateBase::OnStartState();
    _locomotionAnimator->Stop();
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.5f);
    // Cleared ahead of the early return, so that ChosenPose() never reports a pose from an earlier
    // run.
    _chosen = -1;
    if (_states.empty())
        return;

    SocketBase* left = _leftHand.Get();
    SocketBase* right = _rightHand.Get();
    // Both flags are read before AttachSocket fills a hand, so they describe only what the actor
    // brought to the picket.
    const bool leftBusy = left != nullptr && left->IsAttached();
    const bool rightBusy = right != nullptr && right->IsAttached();
    const int start = Engine::Random::Range(0, static_cast<int>(_states.size()));
    _chosen = ChoosePose(_states, start, leftBusy || rightBusy);
    const PicketAnimation& pose = _states[static_cast<size_t>(_chosen)];
    if (pose.BusyHand == PicketAnimationHand::Both && (leftBusy || rightBusy))
    {
        // Only both-hands poses and a hand already full: the pose plays without a prop.
        _animatorModule->CrossFadeInFixedTime(pose.State, 0.5f);
        // Leaving here skips SetMirror and AttachSocket, so _socketable stays empty and OnEndState
        // has no prop to take away.
        return;
    }
    // A full left hand with a pose naming Left gives true, while the same hand with a pose naming
    // Right gives false if the right hand is free. A pose naming None is never mirrored.
    SetMirror((leftBusy && pose.BusyHand == PicketAnimationHand::Left) ||
              (rightBusy && pose.BusyHand == PicketAnimationHand::Right));
    _animatorModule->CrossFadeInFixedTime(pose.State, 0.5f);
    AttachSocket(pose);
}

void PicketIdleState::AttachSocket(const PicketAnimation& pose)
{
    if (!_picketSystem)
        return;
    // The banner wins if a pose has both flags set; a pose with neither gets no prop.
    PicketPool<Socketable>* pool = pose.IsHandBanner  ? &_picketSystem->HandBanners()
                                   : pose.IsMegaphone ? &_picketSystem->Megaphone()
                                                      : nullptr;
    if (pool == nullptr)
        return;
    Socketable* item = pool->TakeRandomItem(*_actor);
    // The pool may yield nothing, and an item may lack this component. In both cases _socketable
    // stays empty, and OnEndState still releases by actor, not by this pointer.
    auto* attach = item != nullptr ? item->GetComponent<Velmora::VR::SocketAttachOnStart>() : nullptr;
    if (attach == nullptr)
        return;
    // Recorded before a hand is looked for, so a prop that finds no hand is still hidden when the
    // state ends.
    _socketable = attach;
    attach->GetGameObject().SetActive(true);
    SocketBase* hand = nullptr;
    // A prop for a both-hands pose hangs from the right hand's socket.
    if (pose.BusyHand == PicketAnimationHand::Both || pose.BusyHand == PicketAnimationHand::Right)
        hand = _rightHand.Get();
    else if (pose.BusyHand == PicketAnimationHand::Left)
        hand = _leftHand.Get();
    if (hand != nullptr)
        attach->Attach(*hand);
}

void PicketIdleState::SetMirror(bool mirror)
{
    if (Engine::Animator* animator = _animatorModule->Animator())
        animator->SetBool(Fields::Parameters::MIRROR, mirror);
}

void PicketIdleState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    _headIKModule->SetBodyWeight(-1.0f);
    _headIKModule->SetHeadWeight(-1.0f);
    if (Velmora::VR::SocketAttachOnStart* prop = _socketable.Get())
    {
        // Only the prop leaves the hand: whatever the actor held before the picket stays in it.
        Socketable* socketable = prop->GetComponent<Socketable>();
        // The prop is asked which socket holds it now, instead of working it out from the pose. If
        // it hangs in none, the detaching is skipped and the prop is still switched off.
        if (SocketBase* hand = prop->GetSocket(); hand != nullptr && socketable != nullptr)
            hand->ForceUnattach(*socketable, false);
        prop->GetGameObject().SetActive(false);
    }
    _socketable.Reset();
    SetMirror(false);
    if (_picketSystem)
    {
        // The pose may have drawn from either pool, so both are told to release.
        _picketSystem->HandBanners().ReleaseItem(*_actor);
        _picketSystem->Megaphone().ReleaseItem(*_actor);
        // Destruction is ruled out first, so the next state's id counts only when the actor really
        // changes state. The releases come earlier, so this actor's reservations are given up
        // before EndPicket runs.
        if (!byDestroy && StateMachine()->ChangedToStateID() == ActorStatesBase::Knockout)
            _picketSystem->EndPicket(true);
    }
}

} // namespace Velmora::Zoo::Actors

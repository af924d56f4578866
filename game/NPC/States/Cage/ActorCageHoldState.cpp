/*
 * Drives an actor that holds on to a cage: the start hook freezes the body, takes the nearest
 * interactive point and hands it to the hand IK as the grip's origin. The routine first waits for
 * the walk to settle, then plays animation packs in an endless loop, so the state finishes only
 * when something outside changes it. The end hook undoes each step of the start hook.
 */
#include "NPC/States/Cage/ActorCageHoldState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "NPC/States/Cage/HandCageIKModule.h"
#include "NPC/States/Errands/ErrandMoves.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorCageHoldState)

void ActorCageHoldState::Serialize(Engine::Archive& archive)
{
    archive.Field("_idleDurationRange", _idleDurationRange);
    archive.Field("_actionsPerPack", _actionsPerPack);
    archive.Field("_animationPack", _animationPack);
}

void ActorCageHoldState::OnStartState()
{
    _packsPlayed = 0;
    if (Engine::Rigidbody* body = _bodyReferences->Rigidbody())
        body->SetIsKinematic(true);
    Engine::Transform* point =
        _worldPoints->TakeNearestInteractivePoint(*_actorZoo, _animatorModule->Root().GetPosition(), false);
    // Only stores the point and raises the IK flag. With a null point the fade still advances in
    // later IK passes, but no hand is placed.
    _handCageIK->BeginIK(point);
    ErrandMoves::BeginMixerState(*_ragdollModule, "interaction");
    _headIKModule->SetBodyWeight(0.0f);
}

Engine::Routine ActorCageHoldState::StepByStep()
{
    // The target is read again at each check, so a target that is cleared on the way ends the wait
    // just as arrival within 0.01 does.
    auto atTarget = Engine::WaitUntil(
        [this]
        {
            const Engine::Transform* target = _locomotion->Target();
            return target == nullptr ||
                   Engine::Distance(_animatorModule->Root().GetPosition(), target->GetPosition()) <= 0.01f;
        });
    co_await atTarget;
    _animationPack.SetRandomState();
    while (true)
    {
        // Taken before the pack starts: a pack that begins and ends in frame 500 forces a wait,
        // one that ends in frame 620 lets the next begin at once.
        const int64_t frame = GetWorld().GetTime().FrameCount();
        Engine::Routine pack = _animationPack.StepByStep(*_animatorModule, _idleDurationRange, _actionsPerPack, 0.2f);
        co_await pack;
        ++_packsPlayed;
        // A pack that ends at once (no rounds, or steps of no length) would otherwise loop within one frame for
        // ever: each round waits for the next frame at least.
        if (GetWorld().GetTime().FrameCount() == frame)
            co_await Engine::WaitForNextFrame{};
    }
}

// The flag is ignored, so the point is released and the body freed on destruction as well.
void ActorCageHoldState::OnEndState(bool)
{
    if (Engine::Rigidbody* body = _bodyReferences->Rigidbody())
        body->SetIsKinematic(false);
    _worldPoints->ResetInteractivePoint(*_actorZoo);
    ErrandMoves::BeginMixerState(*_ragdollModule, "walk");
    _headIKModule->ResetBodyWeight();
    _animatorModule->CrossFadeInFixedTime(Velmora::Actors::ActorAnimatorFields::States::STRAFE, 0.2f);
    // Clears the flag only: the hands let go gradually over the next IK passes, which still use
    // the stored point.
    _handCageIK->EndIK();
}

} // namespace Velmora::Zoo::Actors

#pragma once
// Standing at the picket (id 40): a random picket pose, mirrored when the free hand calls for it, with a
// hand banner or the megaphone from the picket's pools in the hand the pose names. Everything taken goes
// back when the state ends; a knock-out here ends the picket in a fight. The mayor and the general wait in
// it before and after their parts. Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"
#include "Police/States/Picket/PicketAnimation.h"

#include "engine/core/Ref.h"

#include <vector>

class PicketSystem;

namespace Velmora::Actors
{
class Actor;
class AnimatorModule;
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::VR
{
class SocketAttachOnStart;
}

namespace Velmora::Zoo::Actors
{

class PicketIdleState final : public IdleStateBase
{
public:
    PicketIdleState() : IdleStateBase(ActorStates::PicketIdleState) {}
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::HeadIKModule& headIKModule, PicketSystem* picketSystem,
                   Velmora::Actors::Actor& actor, Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _headIKModule = &headIKModule;
        _picketSystem = picketSystem;
        _actor = &actor;
        _locomotionAnimator = &locomotionAnimator;
    }
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;

    // The entry of `states` to play from the drawn index `start`: past every both-hands entry while a hand
    // is busy; -1 for an empty list. When every entry needs both hands, `start` itself.
    static int ChoosePose(const std::vector<PicketAnimation>& states, int start, bool handBusy);

    int ChosenPose() const { return _chosen; }
    Velmora::VR::SocketAttachOnStart* HeldProp() const { return _socketable.Get(); }

private:
    void AttachSocket(const PicketAnimation& pose);
    void SetMirror(bool mirror);

    std::vector<PicketAnimation> _states;
    Engine::Ref<SocketBase> _leftHand;
    Engine::Ref<SocketBase> _rightHand;
    Engine::Ref<Velmora::VR::SocketAttachOnStart> _socketable;
    int _chosen = -1;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    // A reference, since the scene may tear the picket down before the actor.
    Engine::Ref<PicketSystem> _picketSystem;
    Velmora::Actors::Actor* _actor = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
};

} // namespace Velmora::Zoo::Actors

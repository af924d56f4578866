#pragma once
// The talking idle (id 26): the actor talks at its idle point; the head weights go back to the defaults when it ends.
// Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

namespace Velmora::Actors
{
class AnimatorModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class IdleTalkingState final : public IdleStateBase
{
public:
    IdleTalkingState() : IdleStateBase(ActorStates::IdleTalk) {}
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::HeadIKModule& headIKModule)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _headIKModule = &headIKModule;
    }

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;

private:
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
};

} // namespace Velmora::Zoo::Actors

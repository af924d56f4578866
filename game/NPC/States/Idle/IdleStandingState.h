#pragma once
// The plain idle (id 23): the actor stands in the walk blend's idle pose at its idle point.
// Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

namespace Velmora::Actors
{
class AnimatorModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class IdleStandingState final : public IdleStateBase
{
public:
    IdleStandingState() : IdleStateBase(ActorStates::IdleStanding) {}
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

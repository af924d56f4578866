#pragma once
// The scene-chosen idle (id 35): plays the animator state named in scene data at the idle point and runs
// the callbacks bound to its animation events, to its start and to its end. Main thread only.

#include "NPC/States/Idle/AnimationEventAction.h"
#include "NPC/States/Idle/IdleStateBase.h"

#include <string>
#include <vector>

namespace Velmora::Actors
{
class AnimatorModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class IdleAnyState final : public IdleStateBase
{
public:
    IdleAnyState() : IdleStateBase(ActorStates::IdleAny) {}
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::HeadIKModule& headIKModule)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _headIKModule = &headIKModule;
    }
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;

    std::vector<AnimationEventAction>& AnimationEvents() { return _animationEvents; }
    Engine::Event<> OnStartEvent;
    Engine::Event<> OnEndEvent;

private:
    void OnAnimationEventAction(const std::string& eventName);

    // Hash of the animator state it plays; scene data may give the state's name instead.
    int _state = 0;
    std::vector<AnimationEventAction> _animationEvents;
    Engine::ScopedConnection _animationEventConnection;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
};

} // namespace Velmora::Zoo::Actors

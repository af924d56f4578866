#pragma once
// The mayor's speech at the picket (id 37): idle poses and speeches by turns; each speech plays one of the
// mayor's campaign lines and, four seconds later, the crowd's cheers around the picket. Runs until the
// picket system changes the state; a knock-out here ends the picket in a fight. Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

class ActorVoicelineManager;
class MouthOpener;
class PicketSystem;

namespace Velmora::Actors
{
class AnimatorModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class MayorSpeakState final : public IdleStateBase
{
public:
    MayorSpeakState() : IdleStateBase(ActorStates::MayorSpeakState) {}
    // The voice-line manager and the mouth may be absent (a silent mayor).
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::HeadIKModule& headIKModule, PicketSystem* picketSystem,
                   ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _headIKModule = &headIKModule;
        _picketSystem = picketSystem;
        _actorVoicelineManager = actorVoicelineManager;
        _mouthOpener = mouthOpener;
    }
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnEndState(bool byDestroy) override;

    int Speeches() const { return _speeches; }
    int CheerRounds() const { return _cheerRounds; }

private:
    Engine::Routine Cheer();

    // Seconds of the pause between speeches.
    Engine::Vector2 _idleDurationRange{2.0f, 5.0f};
    // Animator state hashes.
    std::vector<int> _idleStates;
    std::vector<int> _speakStates;
    // The voice kept for the mayor in the voice-line database.
    std::string _mayorVoice = "v-mayor-gus";
    int _speeches = 0;
    int _cheerRounds = 0;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    Engine::Ref<PicketSystem> _picketSystem;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    MouthOpener* _mouthOpener = nullptr;
};

} // namespace Velmora::Zoo::Actors

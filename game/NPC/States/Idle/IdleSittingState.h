/*
 * Holds the sitting idle's module pointers, which Construct fills and the state does not own.
 * Construct must run before OnInitializeState, which already reads the animator's root.
 */
#pragma once
// The sitting idle (id 27): the actor sits at its idle point with a calm face.
// Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

namespace Velmora::Actors
{
// Only pointers and references are used here; the .cpp includes the full types.
class AnimatorModule;
class HeadIKModule;
class EmotionsModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class IdleSittingState final : public IdleStateBase
{
public:
    IdleSittingState() : IdleStateBase(ActorStates::IdleSitting) {}
    // The emotions module is the one optional module stored here, hence a pointer among
    // references.
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::HeadIKModule& headIKModule, Velmora::Actors::EmotionsModule* emotionsModule)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _headIKModule = &headIKModule;
        _emotionsModule = emotionsModule;
    }

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;

private:
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    // Used without a null test at every start, unlike _emotionsModule.
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;
};

} // namespace Velmora::Zoo::Actors

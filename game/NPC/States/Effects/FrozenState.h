#pragma once
// The frozen pose (id 34): the freeze effect puts the actor here and takes it out; while in it the actor
// neither walks nor looks around, and its eyes stay shut. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"

namespace Velmora::Actors
{
class AnimatorModule;
class AttentionModule;
class BodyReferencesModule;
class EyesModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class FrozenState final : public Velmora::Actors::StateBase
{
public:
    // Only the walking, attention and eyes modules are used; each is optional.
    void Construct(Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator,
                   Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::EyesModule* eyesModule);

    int StateID() const override;
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

private:
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    Velmora::Actors::EyesModule* _eyesModule = nullptr;
};

} // namespace Velmora::Zoo::Actors

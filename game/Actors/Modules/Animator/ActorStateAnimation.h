#pragma once
// A single animation step: cross-fades the base layer to its one animator state; its routine ends at once.
// Subclasses supply the state's name. Main thread only.

#include "Actors/Modules/Animator/ActorStateAnimationBase.h"

#include <string>

namespace Velmora::Actors
{

class ActorStateAnimation : public ActorStateAnimationBase
{
public:
    // The name that stands for no state.
    static constexpr const char* None = "NONE";

    virtual std::string State() const = 0;

    void SetRandomState() override {}
    Engine::Routine StepByStep(AnimatorModule& animatorModule, Engine::Vector2 idleDurationRange,
                               Engine::Vector2 actionsPerPack, float crossfade) override;
};

} // namespace Velmora::Actors

#pragma once
// One animation step a state plays through the animator module: a single animator state, or a pack of
// steps played for a random number of rounds with idle waits between them. Main thread only.

#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Velmora::Actors
{

class AnimatorModule;

class ActorStateAnimationBase
{
public:
    virtual ~ActorStateAnimationBase() = default;

    // Picks what the next StepByStep plays (a pack picks one of its children).
    virtual void SetRandomState() = 0;
    // `idleDurationRange` and `actionsPerPack`: (smallest, largest); seconds and a real-valued count.
    virtual Engine::Routine StepByStep(AnimatorModule& animatorModule, Engine::Vector2 idleDurationRange,
                                       Engine::Vector2 actionsPerPack, float crossfade) = 0;
};

} // namespace Velmora::Actors

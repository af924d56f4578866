#pragma once
// A pack of animation steps: SetRandomState picks one child; StepByStep draws a real-valued round count in
// `actionsPerPack` and, while fewer rounds than that have run (1.5 gives two), plays the picked child and
// then waits a random time in `idleDurationRange` in the pack's idle state; a SetRandomState during the run
// ends it after the current wait. The enter and exit states play before and after; "NONE" means none.
// Subclasses supply the names and children. Main thread only.

#include "Actors/Modules/Animator/ActorStateAnimation.h"

#include <string>

namespace Velmora::Actors
{

class ActorStateAnimationPack : public ActorStateAnimationBase
{
public:
    virtual std::string EnterState() const = 0;
    virtual std::string IdleState() const = 0;
    virtual std::string ExitState() const = 0;
    virtual int ChildCount() const = 0;
    virtual ActorStateAnimationBase& Child(int index) = 0;

    void SetRandomState() override;
    Engine::Routine StepByStep(AnimatorModule& animatorModule, Engine::Vector2 idleDurationRange,
                               Engine::Vector2 actionsPerPack, float crossfade) override;

    // The child StepByStep plays; -1 before the first pick or without children.
    int Picked() const { return _picked; }
    bool IsChanged() const { return _changed; }
    // Rounds the last StepByStep has run so far.
    int RoundsRun() const { return _roundsRun; }

private:
    int _picked = -1;
    bool _changed = false;
    int _roundsRun = 0;
};

} // namespace Velmora::Actors

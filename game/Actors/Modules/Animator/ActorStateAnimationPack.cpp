/*
 * Plays a pack as one coroutine that awaits a child step and then an idle wait, between an enter
 * and an exit fade. SetRandomState and StepByStep share the pick and the changed flag, so a pick
 * has to come before the run for a child to play. Nested packs receive the same ranges and draw
 * their own round counts.
 */
#include "Actors/Modules/Animator/ActorStateAnimationPack.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/math/Random.h"

namespace Velmora::Actors
{

namespace
{
void CrossFadeUnlessNone(AnimatorModule& animatorModule, const std::string& state, float crossfade)
{
    if (!state.empty() && state != ActorStateAnimation::None)
        animatorModule.CrossFadeInFixedTime(Engine::AnimatorHash::StringToHash(state), crossfade);
}
} // namespace

void ActorStateAnimationPack::SetRandomState()
{
    int count = ChildCount();
    _picked = count > 0 ? Engine::Random::Range(0, count) : -1;
    // Children pick again too, so a nested pack has a choice ready and, if it is running, ends
    // early as well.
    for (int i = 0; i < count; ++i)
        Child(i).SetRandomState();
    _changed = true;
}

Engine::Routine ActorStateAnimationPack::StepByStep(AnimatorModule& animatorModule, Engine::Vector2 idleDurationRange,
                                                    Engine::Vector2 actionsPerPack, float crossfade)
{
    _roundsRun = 0;
    // Drops a request made before the run, which would otherwise end the pack at its first check.
    _changed = false;
    CrossFadeUnlessNone(animatorModule, EnterState(), crossfade);
    // A draw of 0 or less gives no rounds, so the exit fade follows the enter fade at once.
    float rounds = Engine::Random::Range(actionsPerPack.x, actionsPerPack.y);
    while (static_cast<float>(_roundsRun) < rounds)
    {
        // The state asked for a new pick while this ran: the pack ends after the wait in progress.
        if (_changed)
        {
            _changed = false;
            break;
        }
        if (_picked >= 0 && _picked < ChildCount())
        {
            Engine::Routine child =
                Child(_picked).StepByStep(animatorModule, idleDurationRange, actionsPerPack, crossfade);
            co_await child;
        }
        ++_roundsRun;
        CrossFadeUnlessNone(animatorModule, IdleState(), crossfade);
        Engine::WaitForSeconds idle(Engine::Random::Range(idleDurationRange.x, idleDurationRange.y));
        co_await idle;
    }
    CrossFadeUnlessNone(animatorModule, ExitState(), crossfade);
}

} // namespace Velmora::Actors

/*
 * Starts a cross-fade to the state that State() names and completes without waiting for the fade;
 * an empty name or "NONE" leaves the animator as it was.
 */
#include "Actors/Modules/Animator/ActorStateAnimation.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "engine/animation/AnimatorHash.h"

namespace Velmora::Actors
{

Engine::Routine ActorStateAnimation::StepByStep(AnimatorModule& animatorModule, Engine::Vector2, Engine::Vector2,
                                                float crossfade)
{
    std::string state = State();
    if (!state.empty() && state != None)
        animatorModule.CrossFadeInFixedTime(Engine::AnimatorHash::StringToHash(state), crossfade);
    co_return;
}

} // namespace Velmora::Actors

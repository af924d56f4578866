#pragma once
// A component on an Animator's object that hears the events of the clips it plays. Each
// receiver gets every event and acts on the function names it knows ("Attack", "DisableObject").

#include "engine/animation/AnimationEvent.h"

namespace Engine
{

class IAnimationEventReceiver
{
public:
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;

protected:
    ~IAnimationEventReceiver() = default;
};

} // namespace Engine

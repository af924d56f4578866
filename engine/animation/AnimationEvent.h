#pragma once
// A call a clip makes at a point of its timeline: the receiving components' OnAnimationEvent
// gets it and picks its work by `functionName`. Plain data.

#include <string>

namespace Engine
{

class AnimationClip;

struct AnimationEvent
{
    float time = 0.0f; // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    // Filled when raised: the clip that fired it and the blend weight it had then.
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

} // namespace Engine

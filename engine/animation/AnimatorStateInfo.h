#pragma once
// A snapshot of one layer's current or next state, as Animator::GetCurrentAnimatorStateInfo
// returns it. normalizedTime counts loops (1.5 = half way through the second loop).

#include "engine/animation/AnimatorHash.h"

#include <string_view>

namespace Engine
{

struct AnimatorStateInfo
{
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of one loop at speed 1
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;
    bool valid = false; // false for the next state when no transition runs

    // Matches the short name ("Idle") or the full path ("Base Layer.Idle").
    bool IsName(std::string_view name) const
    {
        int hash = AnimatorHash::StringToHash(name);
        return valid && (hash == fullPathHash || hash == shortNameHash);
    }
};

} // namespace Engine

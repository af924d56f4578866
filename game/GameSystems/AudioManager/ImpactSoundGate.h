#pragma once
// The rule the impact sounds share: no sound within the cooldown of the last one, none for a
// soft knock (impulse below the threshold; equal plays). Owned by value by each impact
// component; main thread only.

#include "engine/math/Vector.h"

class ImpactSoundGate
{
public:
    float MinTimeBetweenSounds = 0.1f; // seconds of game time
    float ImpulseThreshold = 0.5f;     // newton seconds
    float LastTimePlayed = 0.0f;       // game time of the last sound

    // True (and the cooldown restarted) when an impact at `gameTime` with `impulse` should sound.
    bool Pass(float gameTime, const Engine::Vector3& impulse)
    {
        if (gameTime - LastTimePlayed < MinTimeBetweenSounds)
            return false;
        if (Engine::SqrMagnitude(impulse) < ImpulseThreshold * ImpulseThreshold)
            return false;
        LastTimePlayed = gameTime;
        return true;
    }
};

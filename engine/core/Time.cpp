/*
 * Records the startup clock reading and checks new step and scale values, keeping the old one on
 * refusal.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"

namespace Engine
{

Time::Time(const IClock& clock) : _clock(clock), _startup(clock.Now()) {}

void Time::SetFixedDeltaTime(float seconds)
{
    // Negated so that NaN is refused along with zero and negatives.
    if (!(seconds > 0.0f))
    {
        Log::Error("[Time] Fixed delta time must be above 0, got {}", seconds);
        return;
    }
    _fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale)
{
    if (!(scale >= 0.0f))
    {
        Log::Error("[Time] Time scale must not be negative, got {}", scale);
        return;
    }
    _timeScale = scale;
}

} // namespace Engine

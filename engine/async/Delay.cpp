/*
 * Forwards each wait to the scheduler: the two delays differ only in the clock they name, and
 * Yield asks for the next frame instead of a time.
 */
#include "engine/async/Delay.h"

#include "engine/async/AsyncScheduler.h"

namespace Engine
{

Task<> Delay(AsyncScheduler& tasks, double seconds, CancellationToken token)
{
    return tasks.Delay(seconds, TaskTimerClock::GameTime, std::move(token));
}

Task<> DelayRealtime(AsyncScheduler& tasks, double seconds, CancellationToken token)
{
    return tasks.Delay(seconds, TaskTimerClock::RealTime, std::move(token));
}

Task<> Yield(AsyncScheduler& tasks, CancellationToken token)
{
    return tasks.NextFrame(std::move(token));
}

} // namespace Engine

#include "engine/async/Delay.h"

#include "engine/async/AsyncScheduler.h"
#include "engine/runtime/Runtime.h"

namespace Engine
{

Task<> Delay(Runtime& runtime, double seconds, CancellationToken token)
{
    return runtime.Tasks().Delay(seconds, TaskTimerClock::GameTime, std::move(token));
}

Task<> DelayRealtime(Runtime& runtime, double seconds, CancellationToken token)
{
    return runtime.Tasks().Delay(seconds, TaskTimerClock::RealTime, std::move(token));
}

Task<> Yield(Runtime& runtime, CancellationToken token)
{
    return runtime.Tasks().NextFrame(std::move(token));
}

} // namespace Engine

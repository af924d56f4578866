#include "engine/jobs/internal/QueueMutex.h"

#include "engine/jobs/internal/ThreadWait.h"

namespace Engine::Detail
{

namespace
{
// About two microseconds of pause instructions: far longer than the lock is ever held by a running
// thread, far shorter than a sleep and a wake-up.
constexpr int c_spins = 256;
} // namespace

void QueueMutex::LockContended()
{
    for (int i = 0; i < c_spins; ++i)
    {
        CpuRelax();
        // Looks before it writes, so spinning threads do not take the line from the holder.
        if (_state.load(std::memory_order_relaxed) == Free && try_lock())
            return;
    }
    // Marks the lock as wanted by a sleeper before sleeping; whoever takes it this way keeps that mark,
    // since other sleepers may still be waiting.
    while (_state.exchange(HeldWithSleepers, std::memory_order_acquire) != Free)
        SleepOn(_state, HeldWithSleepers);
}

void QueueMutex::WakeOne()
{
    WakeOn(_state, 1);
}

} // namespace Engine::Detail

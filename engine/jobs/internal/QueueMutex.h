#pragma once
// The job queue's lock: held for a few dozen instructions at a time, but wanted by every idle worker at
// once when a node is queued. A thread that finds it taken spins a few microseconds before it sleeps in
// the kernel, so those workers take it in turn within a microsecond or two instead of each sleeping and
// being woken by the one before (in a virtual machine a futex hand-over took microseconds, and fourteen
// in a row stretched a batch's ramp-up by tens of them). Lockable, for std::lock_guard. Internal to
// engine/jobs; any thread.

#include <atomic>
#include <cstdint>

namespace Engine::Detail
{

class QueueMutex
{
public:
    QueueMutex() = default;
    QueueMutex(const QueueMutex&) = delete;
    QueueMutex& operator=(const QueueMutex&) = delete;

    void lock()
    {
        if (!try_lock())
            LockContended();
    }
    bool try_lock()
    {
        std::uint32_t expected = Free;
        return _state.compare_exchange_strong(expected, Held, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void unlock()
    {
        if (_state.exchange(Free, std::memory_order_release) == HeldWithSleepers)
            WakeOne();
    }

private:
    enum : std::uint32_t
    {
        Free,
        Held,
        // Held, and a thread may be asleep waiting for it: the holder wakes one when it lets go.
        HeldWithSleepers,
    };

    void LockContended();
    void WakeOne();

    std::atomic<std::uint32_t> _state{Free};
};

} // namespace Engine::Detail

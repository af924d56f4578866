#pragma once
// A reader-writer lock for data that many threads read at once and one thread changes now and then: the
// physics worlds, which query jobs on every worker read while the main thread steps them. Each reading
// thread counts itself on a cache line of its own, so readers never take one line from one another (with a
// plain reader-writer lock every take and every release did, and on a machine of 15 cores that cost a batch
// of queries about half a microsecond a share). A writer announces itself, waits for the counts to drain and
// holds new readers off until it lets go. Not recursive: a thread that holds it shared and takes it shared
// again waits for a writer that waits for it. SharedLockable and Lockable, for std::shared_lock and
// std::unique_lock. Any thread.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Engine
{

class ReadMostlyMutex
{
public:
    ReadMostlyMutex() = default;
    ReadMostlyMutex(const ReadMostlyMutex&) = delete;
    ReadMostlyMutex& operator=(const ReadMostlyMutex&) = delete;

    void lock_shared();
    void unlock_shared();
    void lock();
    void unlock();

private:
    static constexpr int SlotCount = 16;
    // Threads that share a slot (all but the job workers, and workers past the slot count) share its count.
    struct alignas(64) Slot
    {
        std::atomic<std::int32_t> Readers{0};
    };
    static int SlotOfThisThread();

    Slot _slots[SlotCount];
    alignas(64) std::atomic<std::uint32_t> _writer{0};
    std::mutex _writers;
};

} // namespace Engine

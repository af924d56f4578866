#include "engine/jobs/ReadMostlyMutex.h"

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/internal/ThreadWait.h"

#include <thread>

namespace Engine
{

int ReadMostlyMutex::SlotOfThisThread()
{
    // A job worker by its index, so that the workers of one job system never share a slot; the main thread
    // and every thread that is not a worker count on the first.
    return JobSystem::ThreadIndex() % SlotCount;
}

void ReadMostlyMutex::lock_shared()
{
    std::atomic<std::int32_t>& readers = _slots[SlotOfThisThread()].Readers;
    for (;;)
    {
        // Against lock(): either this load sees the writer, or the writer's look at this slot sees us.
        readers.fetch_add(1, std::memory_order_seq_cst);
        if (_writer.load(std::memory_order_seq_cst) == 0)
            return;
        readers.fetch_sub(1, std::memory_order_seq_cst);
        _writer.wait(1, std::memory_order_acquire);
    }
}

void ReadMostlyMutex::unlock_shared()
{
    _slots[SlotOfThisThread()].Readers.fetch_sub(1, std::memory_order_seq_cst);
}

void ReadMostlyMutex::lock()
{
    _writers.lock();
    _writer.store(1, std::memory_order_seq_cst);
    // Readers hold it for a query or a share of a batch: a few microseconds, seldom more.
    for (Slot& slot : _slots)
        for (int spins = 0; slot.Readers.load(std::memory_order_seq_cst) != 0; ++spins)
        {
            if (spins < 256)
                Detail::CpuRelax();
            else
                std::this_thread::yield();
        }
}

void ReadMostlyMutex::unlock()
{
    _writer.store(0, std::memory_order_seq_cst);
    _writer.notify_all();
    _writers.unlock();
}

} // namespace Engine

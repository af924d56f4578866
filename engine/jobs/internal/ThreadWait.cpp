/*
 * Puts threads to sleep on a 32-bit word and wakes them, with raw futex calls on Linux and the
 * atomic's own wait and notify elsewhere.
 */
#include "engine/jobs/internal/ThreadWait.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Engine::Detail
{

void SleepOn(std::atomic<std::uint32_t>& word, std::uint32_t seen)
{
#if defined(__linux__)
    // The kernel checks that the word still equals `seen` before it sleeps, so a change made just
    // before this call is not missed.
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
#else
    word.wait(seen, std::memory_order_seq_cst);
#endif
}

void WakeOn(std::atomic<std::uint32_t>& word, int count)
{
#if defined(__linux__)
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
#else
    if (count == 1)
        word.notify_one();
    else
        word.notify_all();
#endif
}

} // namespace Engine::Detail

#pragma once
// How the job threads wait for each other: a pause instruction for spinning, and sleeping and waking on a
// 32-bit word straight through the kernel. Unlike a condition variable's notify, a wake never blocks the
// waking thread (glibc's can wait for woken threads that have no core yet), and unlike std::atomic::wait a
// sleep does not yield in a loop first. Internal to engine/jobs; any thread.

#include <atomic>
#include <cstdint>

namespace Engine::Detail
{

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

// Tells the core this thread is spinning, so it lends its resources to others a moment.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Sleeps while word holds `seen`; may return early.
void SleepOn(std::atomic<std::uint32_t>& word, std::uint32_t seen);
// Wakes up to `count` threads sleeping on word (after the caller changed it).
void WakeOn(std::atomic<std::uint32_t>& word, int count);

} // namespace Engine::Detail

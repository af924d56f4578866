#pragma once
// Copies a block that another thread reads next, and the copying thread does not: commands the main
// thread hands to jobs, records a job hands back. A plain copy must first take back every cache line
// that other cores read last time (all the workers hold shared copies of a reused command buffer), which
// on a machine of 15 cores made it four times as slow as a copy into lines only this thread had touched,
// and stalled the casts of a job writing its records. A block of more than a few lines is therefore
// written around this thread's caches (on x86), which claims each line without fetching it; the reader
// then fetches it from memory, which costs it about what fetching it from this thread's cache did. The
// copy is complete and visible to other threads once this returns and the caller publishes it (a job
// flush or a job's completion does). Any thread; `to` and `from` must not overlap.

#include <cstddef>
#include <span>
#include <type_traits>

namespace Engine
{

void CopyBytesForOtherThreads(void* to, const void* from, std::size_t bytes);

// to[i] = from[i] for every i of `from`; `to` is at least as long.
template <typename T> void CopyForOtherThreads(std::span<T> to, std::span<const T> from)
{
    static_assert(std::is_trivially_copyable_v<T>, "CopyForOtherThreads copies bytes");
    CopyBytesForOtherThreads(to.data(), from.data(), from.size_bytes());
}

} // namespace Engine

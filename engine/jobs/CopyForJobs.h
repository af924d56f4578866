#pragma once
// Copies a block that jobs on other threads read next, and the copying thread does not. A plain copy
// must first take back every cache line that the workers read last time (they all hold shared copies
// of a reused buffer), which on a machine of 15 cores made it four times as slow as a copy into lines
// only this thread had touched. A large block is therefore written around this thread's caches (on x86),
// which claims each line without fetching it; the workers read it from memory, which costs them no more
// than fetching it from this thread's cache. Small blocks are copied plainly. The copy is complete and
// visible to other threads once this returns and the caller publishes it (a job flush does).
// Any thread; `to` and `from` must not overlap.

#include <cstddef>
#include <span>
#include <type_traits>

namespace Engine
{

void CopyBytesForJobs(void* to, const void* from, std::size_t bytes);

// to[i] = from[i] for every i of `from`; `to` is at least as long.
template <typename T> void CopyForJobs(std::span<T> to, std::span<const T> from)
{
    static_assert(std::is_trivially_copyable_v<T>, "CopyForJobs copies bytes");
    CopyBytesForJobs(to.data(), from.data(), from.size_bytes());
}

} // namespace Engine

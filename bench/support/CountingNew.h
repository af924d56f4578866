#pragma once
// A benchmark program's global operator new that counts every allocation, on every thread, so a bench can
// print how many a frame or an update makes. Include it in one source file of the program: it replaces the
// program's operator new and delete.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace BenchSupport
{
inline std::atomic<size_t> allocations{0};
} // namespace BenchSupport

// Kept out of line: inlined into callers, GCC takes the malloc/free pair for a new/free mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    BenchSupport::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

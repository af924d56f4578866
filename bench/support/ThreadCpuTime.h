#pragma once
// The calling thread's CPU clock, which the frame benchmarks read around each timed frame so that time the
// thread spends waiting (for the GPU, for worker threads) does not count. Header only; any thread calls it.

#include <ctime>

namespace BenchSupport
{
// CPU time of the calling thread, in seconds.
inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace BenchSupport

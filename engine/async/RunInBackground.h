#pragma once
// Runs blocking work (file sweeps, decoding) on one of the job system's workers and returns a
// task for its result; awaiting it resumes on the main thread. The work must not touch engine
// objects: give it value copies. An exception from the work faults the task. With no job
// workers the work runs inside this call. Main thread only.
// A lambda with captures written inside a co_await is destroyed twice by GCC 12 (see Task.h):
// start the work into a named task, then await that task.

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/jobs/JobSystem.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace Engine
{

template <typename Fn>
requires std::invocable<Fn&> Task<std::invoke_result_t<Fn&>> RunInBackground(JobSystem& jobs, Fn work)
{
    using Result = std::invoke_result_t<Fn&>;
    TaskCompletionSource<Result> source;
    jobs.Schedule(
        [source, work = std::move(work)]() mutable
        {
            try
            {
                if constexpr (std::is_void_v<Result>)
                {
                    work();
                    source.TrySetResult();
                }
                else
                    source.TrySetResult(work());
            }
            catch (...)
            {
                source.TrySetException(std::current_exception());
            }
        });
    jobs.ScheduleBatchedJobs();
    return source.GetTask();
}

} // namespace Engine

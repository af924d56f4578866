#pragma once
// Guards buffers that a scheduled job owns until its owner has completed it. NativeArray and NativeList
// check nothing, so the owner marks the job here when it schedules it, calls Check before every
// main-thread access, and Complete where the job's results are wanted. Check throws an ArgumentException
// with the guard's message while the job is scheduled; the job's own reads never go through it.
// Main thread only.

#include "engine/jobs/JobHandle.h"

#include <string>
#include <string_view>

namespace Engine
{

class JobDataGuard
{
public:
    explicit JobDataGuard(std::string message);

    // The buffers belong to the job behind handle (and everything chained before it) from now on.
    void Begin(const JobHandle& handle);
    // The chain grew: handle is its new end. Only while scheduled.
    void Extend(const JobHandle& handle);
    bool IsScheduled() const { return _isScheduled; }
    // The end of the chain while scheduled; an empty handle otherwise.
    const JobHandle& Handle() const { return _handle; }
    // Waits for the chain (handing scheduled jobs to the workers first) and gives the buffers back to the
    // main thread. Nothing when not scheduled.
    void Complete();

    // Throws ArgumentException(message, paramName) while scheduled.
    void Check(std::string_view paramName = {}) const;
    const std::string& Message() const { return _message; }

private:
    std::string _message;
    JobHandle _handle;
    bool _isScheduled = false;
};

} // namespace Engine

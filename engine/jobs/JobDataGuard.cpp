#include "engine/jobs/JobDataGuard.h"

#include "engine/core/error/ArgumentException.h"

#include <utility>

namespace Engine
{

JobDataGuard::JobDataGuard(std::string message) : _message(std::move(message)) {}

void JobDataGuard::Begin(const JobHandle& handle)
{
    _handle = handle;
    _isScheduled = true;
}

void JobDataGuard::Extend(const JobHandle& handle)
{
    if (_isScheduled)
        _handle = handle;
}

void JobDataGuard::Complete()
{
    if (!_isScheduled)
        return;
    // Cleared before waiting: a job that threw must not leave the buffers locked for good.
    _isScheduled = false;
    JobHandle handle = std::move(_handle);
    _handle = JobHandle();
    handle.Complete();
}

void JobDataGuard::Check(std::string_view paramName) const
{
    if (_isScheduled)
        throw ArgumentException(_message, std::string(paramName));
}

} // namespace Engine

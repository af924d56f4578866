#pragma once
// A system that schedules engine jobs every frame in the job manager's shared rhythm: asked once per frame
// pass for this frame's work, which the manager flushes with everyone else's and waits for in the next
// physics step. Implemented by the batched query factories and the speed meters; main thread only.

#include "engine/jobs/JobHandle.h"

namespace Velmora::JobManager
{

class IJobManageable
{
public:
    virtual ~IJobManageable() = default;
    // Schedules this frame's work without flushing it and returns the handle that covers it, or an
    // empty handle when nothing was scheduled.
    virtual Engine::JobHandle ScheduleJob() = 0;
};

} // namespace Velmora::JobManager

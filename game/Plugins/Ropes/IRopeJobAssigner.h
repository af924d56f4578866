#pragma once
// Work that must run after a rope's step in the same frame (renderers building their buffers). Registered
// with Rope::AddRopeJob; asked by the rope right after it scheduled its step, on the main thread. The jobs
// start at the manager's one flush, so the assigner may still read the previous step's particles here.

#include "engine/jobs/JobHandle.h"

namespace Velmora::Cordelle
{

class Rope;

class IRopeJobAssigner
{
public:
    virtual ~IRopeJobAssigner() = default;
    // Schedules (without flushing) work depending on previousHandle and returns the new end of the chain;
    // previousHandle itself when there is nothing to do. The rope waits for the returned handle in its late
    // callback, after which the assigner's buffers are the main thread's again.
    virtual Engine::JobHandle ScheduleRopeJob(Rope& rope, const Engine::JobHandle& previousHandle) = 0;
};

} // namespace Velmora::Cordelle

#pragma once
// Small coroutines and probes shared by the task tests.

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

#include <string>
#include <vector>

namespace AsyncTestSupport
{

// Counts destructions, to see that a coroutine frame (which holds one) was freed.
struct FrameProbe
{
    int* Destroyed;
    explicit FrameProbe(int* destroyed) : Destroyed(destroyed) {}
    FrameProbe(const FrameProbe&) = delete;
    ~FrameProbe() { ++*Destroyed; }
};

// Logs "<name> start", awaits `task`, logs "<name> end" (or "<name> caught: what").
inline Engine::Task<> Step(std::string name, Engine::Task<> task, std::vector<std::string>& log)
{
    log.push_back(name + " start");
    try
    {
        co_await task;
        log.push_back(name + " end");
    }
    catch (const std::exception& e)
    {
        log.push_back(name + " caught: " + e.what());
        throw;
    }
}

} // namespace AsyncTestSupport

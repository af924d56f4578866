/*
 * Starts routines on this component and maps each string id to a handle, by which a later call can
 * stop or query the routine. An entry stays after its routine ends, so finding an id does not
 * prove that it runs; the runtime is asked for that.
 */
#include "GameSystems/CoroutineService/CoroutineService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(CoroutineService)

void CoroutineService::AddCoroutine(const std::string& id, Engine::Routine routine)
{
    auto it = _routines.find(id);
    if (it != _routines.end() && GetRuntime().Routines().IsRunning(it->second))
    {
        Engine::Log::Error("[CoroutineService] A routine is already running under \"{}\"; the new one was not started",
                           id);
        return;
    }
    Engine::RoutineHandle handle = StartRoutine(std::move(routine));
    // Replaces the handle of an ended routine, where a plain insert would keep the old one.
    _routines.insert_or_assign(id, handle);
}

void CoroutineService::RemoveCoroutine(const std::string& id)
{
    auto it = _routines.find(id);
    if (it == _routines.end())
        return;
    StopRoutine(it->second);
    _routines.erase(it);
}

bool CoroutineService::IsRunning(const std::string& id) const
{
    auto it = _routines.find(id);
    return it != _routines.end() && GetRuntime().Routines().IsRunning(it->second);
}

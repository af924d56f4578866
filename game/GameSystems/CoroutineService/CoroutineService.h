#pragma once
// Runs routines on behalf of other objects and stops them later by a string id, so a routine can outlive, or be
// stopped apart from, the object that asked for it (the combo timer "Combo", the revive countdown
// "REVIVE_TIMER"). A scene component bound once by CoroutineServiceInstaller; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <map>
#include <string>

class CoroutineService final : public Engine::Behaviour
{
public:
    // Starts the routine on the service and records it under id. An id whose routine has ended is reused; an id
    // whose routine still runs is refused (logged) and the new routine is not started, so no routine ever runs
    // without an id to stop it by.
    void AddCoroutine(const std::string& id, Engine::Routine routine);
    // Stops the routine recorded under id and forgets the id; an unknown id does nothing.
    void RemoveCoroutine(const std::string& id);
    bool IsRunning(const std::string& id) const;

private:
    std::map<std::string, Engine::RoutineHandle> _routines;
};

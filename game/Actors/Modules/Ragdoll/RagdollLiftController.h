#pragma once
// Whether both paws lift the actor: set at once, cleared only after a delay so a quick regrab keeps it. A
// scene component on the actor; main thread, in its callers' events and its own routine.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class RagdollLiftController final : public Engine::Behaviour
{
public:
    bool GrabbedByBothHands() const { return _grabbedByBothHands; }
    bool LiftedByBothHands = false;

    // True takes effect now; false after `delay` game seconds, unless set again before.
    void SetGrabbedByBothHands(bool value, float delay);

private:
    Engine::Routine ReleaseRoutine(float delay);

    bool _grabbedByBothHands = false;
    Engine::RoutineHandle _release;
};

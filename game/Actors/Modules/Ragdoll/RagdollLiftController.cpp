/*
 * Keeps at most one pending release, so the newest call decides what the flag becomes.
 */
#include "Actors/Modules/Ragdoll/RagdollLiftController.h"

BIRDTOWN_REGISTER_COMPONENT(RagdollLiftController)

void RagdollLiftController::SetGrabbedByBothHands(bool value, float delay)
{
    // A regrab cancels the pending clear; otherwise the older routine would drop the new hold.
    if (_release)
        StopRoutine(_release);
    _release = {};
    if (value)
        _grabbedByBothHands = true;
    else
        _release = StartRoutine(ReleaseRoutine(delay));
}

Engine::Routine RagdollLiftController::ReleaseRoutine(float delay)
{
    Engine::WaitForSeconds wait{delay};
    co_await wait;
    _grabbedByBothHands = false;
    _release = {};
}

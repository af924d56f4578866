#include "GeneralTools/ActivityController/ActivityControllerBase.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/runtime/Runtime.h"

namespace
{
constexpr float c_startDeactivationDelay = 3.0f; // seconds of game time
} // namespace

void ActivityControllerBase::Construct(DistanceCheckSystem& distanceCheckSystem)
{
    _distanceCheckSystem = &distanceCheckSystem;
}

void ActivityControllerBase::Start()
{
    if (_bodies.ArticulationBodies.empty())
        return;
    // Owned by the system's component, so that disabling this object does not cut the reset short.
    if (_distanceCheckSystem)
        _distanceCheckSystem->StartRoutine(ActivityBodies::ResetState(_bodies.ArticulationBodies));
    else
        StartRoutine(ActivityBodies::ResetState(_bodies.ArticulationBodies));
}

void ActivityControllerBase::DisableDeactivationCoroutines()
{
    StopRoutineHandle(_fallAsleepOnStartCoroutine);
    StopRoutineHandle(_fallAsleepCoroutine);
}

void ActivityControllerBase::StopRoutineHandle(Engine::RoutineHandle& handle)
{
    if (handle)
        StopRoutine(handle);
    handle = {};
}

void ActivityControllerBase::StartDeactivationRoutine(bool isFirstRun)
{
    StopRoutineHandle(_fallAsleepCoroutine);
    _fallAsleepCoroutine = StartRoutine(DeactivateObjectCoroutine(isFirstRun));
    // A deactivation that did not have to wait has already finished inside the start.
    if (!GetRuntime().Routines().IsRunning(_fallAsleepCoroutine))
        _fallAsleepCoroutine = {};
}

Engine::Routine ActivityControllerBase::DeactivateObjectOnStartCoroutine()
{
    co_await Engine::WaitForSeconds(c_startDeactivationDelay);
    // Cleared first: the deactivation that may follow can run to its end inside this step.
    _fallAsleepOnStartCoroutine = {};
    DeactivateOnStartIfAway();
}

Engine::Routine ActivityControllerBase::DeactivateObjectCoroutine(bool isFirstRun)
{
    ClearNearby();
    const ActivityBodies::Options options = Options();
    if (!isFirstRun)
    {
        // Each wait is a named local, never a temporary of the co_await: see Engine::Routine.
        for (const auto& blocker : _deactivationBlockers)
        {
            const Engine::WaitUntil released(
                [blocker]
                {
                    IDeactivationBlocker* b = blocker.Get();
                    return b == nullptr || b->IsCanBeDeactivated();
                });
            co_await released;
        }
        if (!_bodies.Rigidbodies.empty() && !canIgnorePhysicsActivityOnDisable)
        {
            const Engine::WaitUntil atRest([this, options] { return _bodies.RigidbodiesAtRest(options); });
            co_await atRest;
        }
        if (!_bodies.ArticulationBodies.empty() && !doNotDisableRoot && !skipRootPhysicsBody &&
            !canIgnorePhysicsActivityOnDisable)
        {
            const Engine::WaitUntil atRest([this, options] { return _bodies.ArticulationsAtRest(options); });
            co_await atRest;
        }
    }
    for (const auto& handler : _activityHandlerObjects)
        if (IActivationHandler* h = handler.Get())
            h->OnDeactivateObject();
    FinishDeactivation(isFirstRun);
    _fallAsleepCoroutine = {};
    _isActive = false;
}

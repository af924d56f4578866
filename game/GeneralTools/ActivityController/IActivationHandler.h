#pragma once
// Contract of components that take part when an activity controller wakes or puts its object to sleep.
// Found by the controller on its object and active descendants, plus its associated handlers; called on
// the main thread, in the controller's own callbacks and routines.

#include "GeneralTools/ActivityController/ActivityPhysics.h"

class IActivationHandler
{
public:
    virtual ~IActivationHandler() = default;
    // After the object's bodies have been woken.
    virtual void OnActivateObject() = 0;
    // When the controller has finished waiting, before the bodies are frozen.
    virtual void OnDeactivateObject() = 0;
    // When an object activity controller has made new rigid bodies; `newRigidbody` is the first.
    virtual void OnRigidbodyUpdated(ActivityRigidbody& newRigidbody) = 0;
};

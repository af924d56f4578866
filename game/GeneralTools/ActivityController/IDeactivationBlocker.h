#pragma once
// Contract of components that can hold an activity controller's deactivation back. Asked once per frame
// while the controller's deactivation routine waits on it; main thread only.

class IDeactivationBlocker
{
public:
    virtual ~IDeactivationBlocker() = default;
    // True lets the deactivation go ahead.
    virtual bool IsCanBeDeactivated() = 0;
};

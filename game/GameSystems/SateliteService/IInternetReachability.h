#pragma once
// The platform's coarse internet reachability flag (any route counts; no request is sent). Bound by the
// platform layer where one exists; without a binding the internet counts as reachable. Main thread only.

class IInternetReachability
{
public:
    virtual ~IInternetReachability() = default;
    virtual bool IsReachable() const = 0;
};

#pragma once
// Implemented by every object-pool component, so the pool registry can find pools by class.

class IPool
{
public:
    virtual ~IPool() = default;
};

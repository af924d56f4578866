#pragma once
// A component that acts on a rope when Rope::UpdatePostProcessors is called (the frame cycle does not
// call it). Main thread.

namespace Velmora::Cordelle
{

class Rope;

class IRopeUpdatePostProcessor
{
public:
    virtual ~IRopeUpdatePostProcessor() = default;
    // Once, when the rope initialises.
    virtual void Initialize(Rope& rope) = 0;
    virtual void PostProcessRope(Rope& rope) = 0;
};

} // namespace Velmora::Cordelle

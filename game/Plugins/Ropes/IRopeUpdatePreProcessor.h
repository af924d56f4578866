#pragma once
// A component that acts on a rope at the start of each rope update, before its step is scheduled, when
// the rope's particles may still be read and written (connections pin and pull here). Main thread.

namespace Velmora::Cordelle
{

class Rope;

class IRopeUpdatePreProcessor
{
public:
    virtual ~IRopeUpdatePreProcessor() = default;
    // Once, when the rope initialises.
    virtual void Initialize(Rope& rope) = 0;
    virtual void PreProcessRope(Rope& rope) = 0;
};

} // namespace Velmora::Cordelle

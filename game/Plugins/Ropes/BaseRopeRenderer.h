#pragma once
// What a rope hands its particles to for drawing: one renderer component per rope, set in the rope's
// `ropeRenderer` field. The rope calls Initialize once when it initialises, UpdateRender late in every
// frame in which it is initialised and simulated (after its step completed), Dispose when it releases its
// buffers. A renderer that builds its data in jobs also registers itself with Rope::AddRopeJob. Main thread.

#include "engine/core/Behaviour.h"

namespace Velmora::Cordelle
{

class Rope;

class BaseRopeRenderer : public Engine::Behaviour
{
public:
    virtual void Initialize(Rope& rope) = 0;
    virtual void UpdateRender(Rope& rope) = 0;
    virtual void Dispose() = 0;
};

} // namespace Velmora::Cordelle

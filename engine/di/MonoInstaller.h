#pragma once
// An installer placed in scene data: its context calls InstallBindings with the context's
// container before anything in the context is injected. Main thread only.

#include "engine/core/Behaviour.h"

namespace Engine
{

class DiContainer;

class MonoInstaller : public Behaviour
{
public:
    virtual void InstallBindings(DiContainer& container) = 0;
};

} // namespace Engine

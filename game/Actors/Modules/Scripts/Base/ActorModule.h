#pragma once
// The base of every actor module: a component on the actor's object or below it that owns one concern of
// the actor. The owning Actor binds it into the actor's sub-container and initialises it once at start.
// Modules derive through ActorModuleOf<Self>, which binds the module under its concrete class and its
// declared interfaces (`using Interfaces = Engine::TypeList<...>`). Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/di/DiContainer.h"

namespace Velmora::Actors
{

class ActorModule : public Engine::Behaviour
{
public:
    // Binds this very instance, single and eager, under its concrete class and its interfaces.
    virtual void Bind(Engine::DiContainer& container) = 0;
    // Called once by the owning actor when it starts; the state machine comes last.
    virtual void InitializeModule() = 0;
};

template <typename TSelf> class ActorModuleOf : public ActorModule
{
public:
    void Bind(Engine::DiContainer& container) override
    {
        container.BindInterfacesAndSelfTo<TSelf>().FromInstance(static_cast<TSelf&>(*this)).NonLazy();
    }
};

} // namespace Velmora::Actors

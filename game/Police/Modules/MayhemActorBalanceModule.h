#pragma once
// A balance module that is one of an actor's modules: it starts listening when the actor initialises its
// modules. Base of the gun, drone and tank mayhem modules and the wanted-level accuracy modules on police and
// armed actors' templates; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Police/Modules/MayhemBalanceModule.h"

template <typename TSelf, typename TTarget, typename TRecord, typename Rows, typename TTrigger = ComboBalanceTrigger>
class MayhemActorBalanceModule
    : public MayhemBalanceModule<Velmora::Actors::ActorModuleOf<TSelf>, TTarget, TRecord, Rows, TTrigger>
{
public:
    void InitializeModule() override { this->Listen(); }
};

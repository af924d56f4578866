#pragma once
// Sets the rifle fight's inaccuracy from the actor accuracy record's row for the new star count whenever
// the stars change. On the templates of actors that fight with a rifle; main thread.

#include "Police/Balance/WantedActorAccuracyBalanceModule.h"
#include "Police/States/Guns/ActorShootState.h"

class WantedActorShootAccuracyBalanceModule final
    : public WantedActorAccuracyBalanceModule<WantedActorShootAccuracyBalanceModule,
                                              Velmora::Zoo::Actors::ActorShootState>
{
};

#pragma once
// Sets the handgun fight's inaccuracy from the actor accuracy record's row for the new star count whenever
// the stars change. On the templates of actors that fight with a handgun; main thread.

#include "Police/Balance/WantedActorAccuracyBalanceModule.h"
#include "Police/States/Guns/ActorHandgunShootState.h"

class WantedActorHandgunAccuracyBalanceModule final
    : public WantedActorAccuracyBalanceModule<WantedActorHandgunAccuracyBalanceModule,
                                              Velmora::Zoo::Actors::ActorHandgunShootState>
{
};

#pragma once
// Sets the handgun fight's inaccuracy from the actor accuracy record's row for the new star count whenever
// the stars change. On the templates of actors that fight with a handgun; main thread.

#include "NPC/States/Guns/ActorHandgunShootState.h"
#include "Police/Balance/WantedActorAccuracyBalanceModule.h"

class WantedActorHandgunAccuracyBalanceModule final
    : public WantedActorAccuracyBalanceModule<WantedActorHandgunAccuracyBalanceModule,
                                              Velmora::Zoo::Actors::ActorHandgunShootState>
{
};

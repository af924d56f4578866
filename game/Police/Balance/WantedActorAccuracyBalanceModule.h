#pragma once
// What the handgun and rifle accuracy modules share: on every star change the gun state's inaccuracy is set
// from the actor accuracy record's row for the new count; with no row the state keeps its own. Base of the
// two actor modules on armed actors' templates; main thread.

#include "Police/Balance/ActorAccuracyBalanceRecord.h"
#include "Police/Modules/MayhemActorBalanceModule.h"
#include "Police/Modules/WantedBalanceTrigger.h"

struct WantedActorAccuracyBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    // Named as the handgun's for both kinds, as the authored data has it.
    static constexpr const char* Target = "handgunShootState";
    template <typename TState> static void Apply(const ActorAccuracyBalanceRecord& record, int stars, TState& state)
    {
        if (const WantedBalanceValueFloat* row = record.GetAccuracy(stars))
            state.OverrideAccuracy(row->Value);
    }
};

template <typename TSelf, typename TState>
class WantedActorAccuracyBalanceModule
    : public MayhemActorBalanceModule<TSelf, TState, ActorAccuracyBalanceRecord, WantedActorAccuracyBalanceRows,
                                      WantedBalanceTrigger>
{
};

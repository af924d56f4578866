#pragma once
// What the handgun, rifle and sniper mayhem modules share: after every scored combo hit the fight state's damage
// to the bird and time between shots are set from the record's rows for the combo total; a value with no row
// stays as it is. Base of the three actor modules on armed police templates; main thread only.

#include "Police/Modules/MayhemActorBalanceModule.h"

// The gun's rows, from `Names`: the serialised names of the two fields and the record's two lookups.
template <typename Names> struct MayhemGunBalanceRows
{
    static constexpr const char* Record = Names::Record;
    static constexpr const char* Target = Names::State;
    template <typename TRecord, typename TState> static void Apply(const TRecord& record, int points, TState& state)
    {
        const auto* period = Names::Period(record, points);
        if (const auto* damage = Names::Damage(record, points))
            state.OverrideDamage(damage->Value);
        if (period != nullptr)
            state.OverrideAttackPeriod(period->Value);
    }
};

template <typename TSelf, typename TState, typename TRecord, typename Names>
class MayhemGunBalanceModule : public MayhemActorBalanceModule<TSelf, TState, TRecord, MayhemGunBalanceRows<Names>>
{
};

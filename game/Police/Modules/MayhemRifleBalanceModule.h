#pragma once
// After every scored combo hit, sets the rifle fight's damage and time between shots from the rifle balance
// record's rows for the combo total. On the templates of guards who fight with a rifle; main thread only.

#include "Police/Balance/RifleBalanceRecord.h"
#include "Police/Modules/MayhemGunBalanceModule.h"
#include "Police/States/Guns/ActorShootState.h"

struct MayhemRifleBalanceNames
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* State = "shootState";
    static const MayhemBalanceValueInt* Damage(const RifleBalanceRecord& record, int score)
    {
        return record.GetRifleDamage(score);
    }
    static const MayhemBalanceValueVector2* Period(const RifleBalanceRecord& record, int score)
    {
        return record.GetRifleAttackPeriod(score);
    }
};

class MayhemRifleBalanceModule final
    : public MayhemGunBalanceModule<MayhemRifleBalanceModule, Velmora::Zoo::Actors::ActorShootState, RifleBalanceRecord,
                                    MayhemRifleBalanceNames>
{
};

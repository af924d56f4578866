#pragma once
// After every scored combo hit, sets the handgun fight's damage and time between shots from the handgun balance
// record's rows for the combo total. On the templates of police officers and guards who fight with a handgun; main
// thread only.

#include "Police/Balance/HandgunBalanceRecord.h"
#include "Police/Modules/MayhemGunBalanceModule.h"
#include "Police/States/Guns/ActorHandgunShootState.h"

struct MayhemHandgunBalanceNames
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* State = "handgunShootState";
    static const MayhemBalanceValueInt* Damage(const HandgunBalanceRecord& record, int score)
    {
        return record.GetHandgunDamage(score);
    }
    static const MayhemBalanceValueVector2* Period(const HandgunBalanceRecord& record, int score)
    {
        return record.GetHandgunAttackPeriod(score);
    }
};

class MayhemHandgunBalanceModule final
    : public MayhemGunBalanceModule<MayhemHandgunBalanceModule, Velmora::Zoo::Actors::ActorHandgunShootState,
                                    HandgunBalanceRecord, MayhemHandgunBalanceNames>
{
};

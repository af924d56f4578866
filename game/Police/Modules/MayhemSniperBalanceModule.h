#pragma once
// After every scored combo hit, sets the sniper fight's damage and time between shots from the sniper balance
// record's rows for the combo total. On the templates of the police snipers; main thread only.

#include "Police/Balance/SniperBalanceRecord.h"
#include "Police/Modules/MayhemGunBalanceModule.h"
#include "Police/States/Guns/ActorSniperShootState.h"

struct MayhemSniperBalanceNames
{
    static constexpr const char* Record = "sniperBalanceRecord";
    static constexpr const char* State = "_sniperState";
    static const MayhemBalanceValueInt* Damage(const SniperBalanceRecord& record, int score)
    {
        return record.GetSniperDamage(score);
    }
    static const MayhemBalanceValueVector2* Period(const SniperBalanceRecord& record, int score)
    {
        return record.GetSniperAttackPeriod(score);
    }
};

class MayhemSniperBalanceModule final
    : public MayhemGunBalanceModule<MayhemSniperBalanceModule, Velmora::Zoo::Actors::ActorSniperShootState,
                                    SniperBalanceRecord, MayhemSniperBalanceNames>
{
};

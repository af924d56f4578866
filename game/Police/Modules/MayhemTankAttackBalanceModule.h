#pragma once
// After every scored combo hit, sets the tank's reload range from the record's row for the combo total; with no
// row for it the tank keeps its value. On the tank template; main thread only.

#include "Police/Balance/TankAttackBalanceRecord.h"
#include "Police/Modules/MayhemActorBalanceModule.h"
#include "Police/Tank/TankAttackState.h"

struct MayhemTankAttackBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "attackState";
    static void Apply(const TankAttackBalanceRecord& record, int points, TankAttackState& attack)
    {
        if (const auto* row = record.GetAttackPeriod(points))
            attack.OverrideAttackPeriod(row->Value);
    }
};

class MayhemTankAttackBalanceModule final
    : public MayhemActorBalanceModule<MayhemTankAttackBalanceModule, TankAttackState, TankAttackBalanceRecord,
                                      MayhemTankAttackBalanceRows>
{
};

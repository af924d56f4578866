#pragma once
// After every scored combo hit, sets the tank's maximum hit points (not the current ones) from the record's row for the
// combo total; with no row for it the tank keeps its value. On the tank template; main thread only.

#include "Police/Balance/TankHealthBalanceRecord.h"
#include "Police/Modules/MayhemActorBalanceModule.h"
#include "Police/Tank/TankHealthModule.h"

struct MayhemTankHealthBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "healthModule";
    static void Apply(const TankHealthBalanceRecord& record, int points, TankHealthModule& health)
    {
        if (const auto* row = record.GetMaxHealth(points))
            health.OverrideMaxHealth(row->Value);
    }
};

class MayhemTankHealthBalanceModule final
    : public MayhemActorBalanceModule<MayhemTankHealthBalanceModule, TankHealthModule, TankHealthBalanceRecord,
                                      MayhemTankHealthBalanceRows>
{
};

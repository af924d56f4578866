#pragma once
// After every scored combo hit, sets how fast a police drone flies (its pursuit speed and its movement's speed)
// from the record's row for the combo total; with no row it keeps its speed. On the police drone template;
// main thread only.

#include "Police/Balance/DroneSpeedBalanceRecord.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Modules/MayhemActorBalanceModule.h"

struct MayhemDroneSpeedBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "attackState";
    static void Apply(const DroneSpeedBalanceRecord& record, int points, DroneAttackState& attack)
    {
        if (const auto* row = record.GetSpeed(points))
            attack.OverrideSpeed(*row);
    }
};

class MayhemDroneSpeedBalanceModule final
    : public MayhemActorBalanceModule<MayhemDroneSpeedBalanceModule, DroneAttackState, DroneSpeedBalanceRecord,
                                      MayhemDroneSpeedBalanceRows>
{
};

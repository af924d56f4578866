#pragma once
// After every scored combo hit, sets the range a police drone's knock-out time is drawn from by the record's
// row for the combo total; with no row it keeps its range. On the police drone template; main thread only.

#include "Police/Balance/DroneKnockoutBalanceRecord.h"
#include "Police/Drones/DroneKnockOutState.h"
#include "Police/Modules/MayhemActorBalanceModule.h"

struct MayhemDroneKnockoutBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "knockoutState";
    static void Apply(const DroneKnockoutBalanceRecord& record, int points, DroneKnockOutState& knockOut)
    {
        if (const auto* row = record.GetKnockoutDuration(points))
            knockOut.OverrideKnockoutDuration(*row);
    }
};

class MayhemDroneKnockoutBalanceModule final
    : public MayhemActorBalanceModule<MayhemDroneKnockoutBalanceModule, DroneKnockOutState, DroneKnockoutBalanceRecord,
                                      MayhemDroneKnockoutBalanceRows>
{
};

#pragma once
// Sets a drone's aiming error from the accuracy record's row for the new star count whenever the stars
// change; with no row for the count the drone keeps its error. On the police drone template; main thread.

#include "Police/Balance/DroneAccuracyBalanceRecord.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Modules/MayhemActorBalanceModule.h"
#include "Police/Modules/WantedBalanceTrigger.h"

struct WantedDroneAccuracyBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "attackState";
    static void Apply(const DroneAccuracyBalanceRecord& record, int stars, DroneAttackState& state)
    {
        if (const WantedBalanceValueFloat* row = record.GetAccuracy(stars))
            state.OverrideAccuracy(*row);
    }
};

class WantedDroneAccuracyBalanceModule final
    : public MayhemActorBalanceModule<WantedDroneAccuracyBalanceModule, DroneAttackState, DroneAccuracyBalanceRecord,
                                      WantedDroneAccuracyBalanceRows, WantedBalanceTrigger>
{
};

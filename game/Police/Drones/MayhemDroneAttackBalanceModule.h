#pragma once
// After every scored combo hit, sets a police drone's bullet damage, burst pause range, shots per burst and
// firing distance from the record's rows for the combo total; a value with no row stays. On the police drone
// template; main thread only.

#include "Police/Balance/DroneAttackBalaceRecord.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Modules/MayhemActorBalanceModule.h"

struct MayhemDroneAttackBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "attackState";
    static void Apply(const DroneAttackBalaceRecord& record, int points, DroneAttackState& attack)
    {
        const auto* period = record.GetAttackPeriod(points);
        const auto* damage = record.GetDamage(points);
        const auto* amount = record.GetAttackAmount(points);
        const auto* distance = record.GetAttackDistance(points);
        if (damage != nullptr)
            attack.OverrideDamage(*damage);
        if (period != nullptr)
            attack.OverrideAttackPeriod(*period);
        if (amount != nullptr)
            attack.OverrideAttackAmount(*amount);
        if (distance != nullptr)
            attack.OverrideAttackDistance(*distance);
    }
};

class MayhemDroneAttackBalanceModule final
    : public MayhemActorBalanceModule<MayhemDroneAttackBalanceModule, DroneAttackState, DroneAttackBalaceRecord,
                                      MayhemDroneAttackBalanceRows>
{
};

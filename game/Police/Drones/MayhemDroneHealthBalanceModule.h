#pragma once
// After every scored combo hit, sets the maximum health (not the current one) of a police drone or the police
// helicopter from the record's row for the combo total; with no row it keeps its value. On those templates;
// main thread only.

#include "Police/Balance/DroneHealthBalanceRecord.h"
#include "Police/Drones/DroneHealthModule.h"
#include "Police/Modules/MayhemActorBalanceModule.h"

struct MayhemDroneHealthBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "healthModule";
    static void Apply(const DroneHealthBalanceRecord& record, int points, DroneHealthModule& health)
    {
        if (const auto* row = record.GetMaxHealth(points))
            health.OverrideMaxHealh(*row);
    }
};

class MayhemDroneHealthBalanceModule final
    : public MayhemActorBalanceModule<MayhemDroneHealthBalanceModule, DroneHealthModule, DroneHealthBalanceRecord,
                                      MayhemDroneHealthBalanceRows>
{
};

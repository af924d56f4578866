#pragma once
// After every scored combo hit, sets its car's maximum health (what the next crash refills) from the record's
// row for the combo total. On the traffic and police car templates beside their VehicleLogic; main thread only.

#include "Police/Balance/VehicleHealthBalanceRecord.h"
#include "Police/Modules/MayhemBalanceModule.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "engine/core/Behaviour.h"

struct MayhemVehicleHealthBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "vehicleLogic";
    static void Apply(const VehicleHealthBalanceRecord& record, int points, VehicleLogic& car)
    {
        if (const auto* row = record.GetMaxHealth(points))
            car.OverrideMaxHealth(row->Value);
    }
};

class MayhemVehicleHealthBalanceModule final
    : public MayhemBalanceModule<Engine::Behaviour, VehicleLogic, VehicleHealthBalanceRecord,
                                 MayhemVehicleHealthBalanceRows>
{
public:
    void Start() override { Listen(); }
};

#pragma once
// Sets a police car's turret aiming error from the accuracy record's row for the new star count whenever the
// stars change; with no row for the count the car keeps its error. A plain component on the police car
// template, beside its PoliceVehicleLogic; main thread only.

#include "Police/Balance/PoliceVehicleAccuracyBalanceRecord.h"
#include "Police/Modules/MayhemBalanceModule.h"
#include "Police/Modules/WantedBalanceTrigger.h"
#include "Police/Vehicles/PoliceVehicleLogic.h"

#include "engine/core/Behaviour.h"

struct WantedVehicleAccuracyBalanceRows
{
    static constexpr const char* Record = "balanceRecord";
    static constexpr const char* Target = "policeVehicleLogic";
    static void Apply(const PoliceVehicleAccuracyBalanceRecord& record, int stars, PoliceVehicleLogic& car)
    {
        if (const WantedBalanceValueFloat* row = record.GetAccuracy(stars))
            car.OverrideAccuracy(*row);
    }
};

class WantedVehicleAccuracyBalanceModule final
    : public MayhemBalanceModule<Engine::Behaviour, PoliceVehicleLogic, PoliceVehicleAccuracyBalanceRecord,
                                 WantedVehicleAccuracyBalanceRows, WantedBalanceTrigger>
{
public:
    void Start() override { Listen(); }
};

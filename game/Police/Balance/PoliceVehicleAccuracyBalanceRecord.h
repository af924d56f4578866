#pragma once
// How well police cars' turrets aim at each star count: the inaccuracy multiplier keyed by stars. Authored under
// records/Police, loaded by the RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/WantedBalanceValueFloat.h"

#include <vector>

class PoliceVehicleAccuracyBalanceRecord : public Record
{
public:
    std::vector<WantedBalanceValueFloat> accuracy;

    // The row for `stars`, or null when none applies.
    const WantedBalanceValueFloat* GetAccuracy(int stars) const;
    void Serialize(Engine::Archive& archive) override;
};

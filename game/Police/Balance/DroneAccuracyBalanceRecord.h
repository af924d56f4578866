#pragma once
// How well police drones aim at each star count: rows of the inaccuracy multiplier keyed by stars, which the
// drones' accuracy module applies whenever the stars change. Authored under records/Police, loaded by the
// RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/WantedBalanceValueFloat.h"

#include <vector>

class DroneAccuracyBalanceRecord : public Record
{
public:
    std::vector<WantedBalanceValueFloat> Accuracy;

    // The row for `stars`, or null when none applies.
    const WantedBalanceValueFloat* GetAccuracy(int stars) const;

    void Serialize(Engine::Archive& archive) override;
};

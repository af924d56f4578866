#pragma once
// A car's maximum health by combo points. Authored under records/Police, loaded by the RecordService;
// read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueInt.h"

#include <vector>

class VehicleHealthBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueInt> maxHealth;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueInt* GetMaxHealth(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

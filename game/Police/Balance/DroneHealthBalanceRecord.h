#pragma once
// The maximum health of police drones (and of the police helicopter) by combo points. Authored under records/Police,
// loaded by the RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueInt.h"

#include <vector>

class DroneHealthBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueInt> maxHealth;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueInt* GetMaxHealth(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

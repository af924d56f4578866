#pragma once
// How many police officers may fight at once and how many police drones fly, by combo points: the police
// spawner's limits. Authored under records/Police, loaded by the RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueInt.h"

#include <vector>

class MayhemPoliceCountBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueInt> policeAmount;
    std::vector<MayhemBalanceValueInt> droneAmount;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueInt* GetPoliceCount(int score) const;
    const MayhemBalanceValueInt* GetDroneCount(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

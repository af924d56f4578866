#pragma once
// How fast police drones fly by combo points. Authored under records/Police, loaded by the
// RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueFloat.h"

#include <vector>

class DroneSpeedBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueFloat> speed;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueFloat* GetSpeed(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

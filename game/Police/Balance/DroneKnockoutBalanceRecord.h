#pragma once
// The range of the time a downed police drone lies still before it rises, by combo points. Authored under
// records/Police, loaded by the RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueVector2.h"

#include <vector>

class DroneKnockoutBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueVector2> knockoutDuration;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueVector2* GetKnockoutDuration(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

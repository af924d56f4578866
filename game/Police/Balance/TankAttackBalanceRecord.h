#pragma once
// The tank's reload range by combo points. Authored under records/Police, loaded by the RecordService;
// read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueVector2.h"

#include <vector>

class TankAttackBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueVector2> attackPeriod;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueVector2* GetAttackPeriod(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

#pragma once
// The handgun fight's damage to the bird and time between shots by combo points. Authored under
// records/Police, loaded by the RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueInt.h"
#include "Police/Balance/MayhemBalanceValueVector2.h"

#include <vector>

class HandgunBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueInt> handgunDamage;
    std::vector<MayhemBalanceValueVector2> handgunAttackPeriod;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueInt* GetHandgunDamage(int score) const;
    const MayhemBalanceValueVector2* GetHandgunAttackPeriod(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

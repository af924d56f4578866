#pragma once
// The sniper fight's damage to the bird and time between shots by combo points. Authored under
// records/Police, loaded by the RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueInt.h"
#include "Police/Balance/MayhemBalanceValueVector2.h"

#include <vector>

class SniperBalanceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueInt> sniperDamage;
    std::vector<MayhemBalanceValueVector2> sniperAttackPeriod;

    // The row for `score`, or null when none applies.
    const MayhemBalanceValueInt* GetSniperDamage(int score) const;
    const MayhemBalanceValueVector2* GetSniperAttackPeriod(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

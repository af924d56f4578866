#pragma once
// How hard police drones attack by combo points: the damage of a bullet to the bird, the shots per burst, the
// pause range between bursts and the distance they fire from. Authored under records/Police, loaded by the
// RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"
#include "Police/Balance/MayhemBalanceValueFloat.h"
#include "Police/Balance/MayhemBalanceValueInt.h"
#include "Police/Balance/MayhemBalanceValueVector2.h"

#include <vector>

class DroneAttackBalaceRecord : public Record
{
public:
    std::vector<MayhemBalanceValueInt> damage;
    std::vector<MayhemBalanceValueInt> attackAmount;
    std::vector<MayhemBalanceValueVector2> attackPeriod;
    std::vector<MayhemBalanceValueFloat> attackDistance;

    // Each the row for `score`, or null when none applies.
    const MayhemBalanceValueInt* GetDamage(int score) const;
    const MayhemBalanceValueInt* GetAttackAmount(int score) const;
    const MayhemBalanceValueVector2* GetAttackPeriod(int score) const;
    const MayhemBalanceValueFloat* GetAttackDistance(int score) const;
    void Serialize(Engine::Archive& archive) override;
};

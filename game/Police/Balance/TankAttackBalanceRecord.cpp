/*
 * Resolves combo points to the tank's reload range and serializes that table.
 */
#include "Police/Balance/TankAttackBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(TankAttackBalanceRecord)

const MayhemBalanceValueVector2* TankAttackBalanceRecord::GetAttackPeriod(int score) const
{
    // An empty table gives null for every score, so the caller must test before reading the range.
    return BalanceRowLookup::Find<MayhemBalanceValueVector2>(attackPeriod, score);
}

void TankAttackBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("attackPeriod", attackPeriod);
}

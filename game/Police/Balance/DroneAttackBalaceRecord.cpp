/*
 * Answers four separate lookups for one score, so the rows found may have different keys, and one
 * table may give null while another gives a row.
 */
#include "Police/Balance/DroneAttackBalaceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(DroneAttackBalaceRecord)

const MayhemBalanceValueInt* DroneAttackBalaceRecord::GetDamage(int score) const
{
    // The result points into the vector, so it is valid only while the record lives and the table
    // is unchanged.
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(damage, score);
}

const MayhemBalanceValueInt* DroneAttackBalaceRecord::GetAttackAmount(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(attackAmount, score);
}

const MayhemBalanceValueVector2* DroneAttackBalaceRecord::GetAttackPeriod(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueVector2>(attackPeriod, score);
}

const MayhemBalanceValueFloat* DroneAttackBalaceRecord::GetAttackDistance(int score) const
{
    // With rows at 0 and 500, a score of 499 still takes row 0.
    return BalanceRowLookup::Find<MayhemBalanceValueFloat>(attackDistance, score);
}

void DroneAttackBalaceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("damage", damage);
    archive.Field("attackAmount", attackAmount);
    archive.Field("attackPeriod", attackPeriod);
    archive.Field("attackDistance", attackDistance);
}

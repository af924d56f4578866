/*
 * Looks up rifle damage and attack period for a score in two separate tables, then serializes
 * both.
 */
#include "Police/Balance/RifleBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(RifleBalanceRecord)

const MayhemBalanceValueInt* RifleBalanceRecord::GetRifleDamage(int score) const
{
    // The search runs from the back, so of two rows with the same key the later one wins.
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(rifleDamage, score);
}

const MayhemBalanceValueVector2* RifleBalanceRecord::GetRifleAttackPeriod(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueVector2>(rifleAttackPeriod, score);
}

void RifleBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("rifleDamage", rifleDamage);
    archive.Field("rifleAttackPeriod", rifleAttackPeriod);
}

/*
 * Looks up sniper damage and attack period for a score in two separate tables, then serializes
 * both.
 */
#include "Police/Balance/SniperBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(SniperBalanceRecord)

const MayhemBalanceValueInt* SniperBalanceRecord::GetSniperDamage(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(sniperDamage, score);
}

const MayhemBalanceValueVector2* SniperBalanceRecord::GetSniperAttackPeriod(int score) const
{
    // A negative score gives null unless a row has a negative key, since row keys default to 0.
    return BalanceRowLookup::Find<MayhemBalanceValueVector2>(sniperAttackPeriod, score);
}

void SniperBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("sniperDamage", sniperDamage);
    archive.Field("sniperAttackPeriod", sniperAttackPeriod);
}

/*
 * Looks up handgun damage and attack period in two separate tables, which need not share keys or
 * length.
 */
#include "Police/Balance/HandgunBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(HandgunBalanceRecord)

const MayhemBalanceValueInt* HandgunBalanceRecord::GetHandgunDamage(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(handgunDamage, score);
}

// Null here says nothing about the damage lookup for the same score, so callers check each result
// on its own.
const MayhemBalanceValueVector2* HandgunBalanceRecord::GetHandgunAttackPeriod(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueVector2>(handgunAttackPeriod, score);
}

void HandgunBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("handgunDamage", handgunDamage);
    archive.Field("handgunAttackPeriod", handgunAttackPeriod);
}

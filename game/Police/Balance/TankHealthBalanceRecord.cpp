/*
 * Resolves combo points to the tank's maximum health row and serializes that table.
 */
#include "Police/Balance/TankHealthBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(TankHealthBalanceRecord)

const MayhemBalanceValueInt* TankHealthBalanceRecord::GetMaxHealth(int score) const
{
    // With keys 0 and 1000, 999 gives row 0 and 1000 the second.
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(maxHealth, score);
}

void TankHealthBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("maxHealth", maxHealth);
}

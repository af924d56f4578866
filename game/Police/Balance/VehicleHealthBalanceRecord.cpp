/*
 * Resolves combo points to a car's maximum health row and serializes that table.
 */
#include "Police/Balance/VehicleHealthBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(VehicleHealthBalanceRecord)

const MayhemBalanceValueInt* VehicleHealthBalanceRecord::GetMaxHealth(int score) const
{
    // The row is borrowed from the record's vector; copy the value out to keep it.
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(maxHealth, score);
}

void VehicleHealthBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("maxHealth", maxHealth);
}

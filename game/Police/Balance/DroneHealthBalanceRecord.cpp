/*
 * Resolves combo points to a maximum health row and serializes that table.
 */
#include "Police/Balance/DroneHealthBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(DroneHealthBalanceRecord)

const MayhemBalanceValueInt* DroneHealthBalanceRecord::GetMaxHealth(int score) const
{
    // A score equal to a key already takes that row: 300 matches key 300.
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(maxHealth, score);
}

void DroneHealthBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("maxHealth", maxHealth);
}

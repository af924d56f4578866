/*
 * Resolves combo points to a flying speed row and serializes that table.
 */
#include "Police/Balance/DroneSpeedBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(DroneSpeedBalanceRecord)

const MayhemBalanceValueFloat* DroneSpeedBalanceRecord::GetSpeed(int score) const
{
    // Scores past the highest key keep the last row; nothing is interpolated between rows.
    return BalanceRowLookup::Find<MayhemBalanceValueFloat>(speed, score);
}

void DroneSpeedBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("speed", speed);
}

/*
 * Resolves combo points to a knockout range and serializes that table.
 */
#include "Police/Balance/DroneKnockoutBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(DroneKnockoutBalanceRecord)

const MayhemBalanceValueVector2* DroneKnockoutBalanceRecord::GetKnockoutDuration(int score) const
{
    // Gives the whole range; drawing a time from it is left to the caller.
    return BalanceRowLookup::Find<MayhemBalanceValueVector2>(knockoutDuration, score);
}

void DroneKnockoutBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("knockoutDuration", knockoutDuration);
}

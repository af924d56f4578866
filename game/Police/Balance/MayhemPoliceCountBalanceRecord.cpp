/*
 * Looks up the officer and drone limits in two separate tables, so each can step up at its own
 * scores.
 */
#include "Police/Balance/MayhemPoliceCountBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(MayhemPoliceCountBalanceRecord)

const MayhemBalanceValueInt* MayhemPoliceCountBalanceRecord::GetPoliceCount(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(policeAmount, score);
}

// With drone rows starting at key 200, a score of 150 gives null, which is not a row with the
// value 0.
const MayhemBalanceValueInt* MayhemPoliceCountBalanceRecord::GetDroneCount(int score) const
{
    return BalanceRowLookup::Find<MayhemBalanceValueInt>(droneAmount, score);
}

void MayhemPoliceCountBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("policeAmount", policeAmount);
    archive.Field("droneAmount", droneAmount);
}

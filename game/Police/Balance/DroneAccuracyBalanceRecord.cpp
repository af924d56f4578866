/*
 * Resolves a star count to its accuracy row and serializes the table behind it.
 */
#include "Police/Balance/DroneAccuracyBalanceRecord.h"

#include "Police/Balance/BalanceRowLookup.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(DroneAccuracyBalanceRecord)

const WantedBalanceValueFloat* DroneAccuracyBalanceRecord::GetAccuracy(int stars) const
{
    // With rows keyed 1 and 3, 2 stars give row 1 and 0 stars give null.
    return BalanceRowLookup::Find<WantedBalanceValueFloat>(Accuracy, stars);
}

void DroneAccuracyBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("accuracy", Accuracy);
}

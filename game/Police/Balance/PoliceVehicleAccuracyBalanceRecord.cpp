/*
 * Resolves a star count to the turrets' accuracy row and serializes that table.
 */
#include "Police/Balance/PoliceVehicleAccuracyBalanceRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "Police/Balance/BalanceRowLookup.h"

BIRDTOWN_REGISTER_RECORD(PoliceVehicleAccuracyBalanceRecord)

const WantedBalanceValueFloat* PoliceVehicleAccuracyBalanceRecord::GetAccuracy(int stars) const
{
    // The key is stars, not combo points; both are plain ints, so the compiler will not catch a
    // mix-up.
    return BalanceRowLookup::Find<WantedBalanceValueFloat>(accuracy, stars);
}

void PoliceVehicleAccuracyBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("accuracy", accuracy);
}

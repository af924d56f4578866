/*
 * Finds the accuracy row for a star count by passing the record's list to the lookup shared by
 * balance records, and serialises that list after the base record's fields.
 */
#include "Police/Balance/ActorAccuracyBalanceRecord.h"

#include "Police/Balance/BalanceRowLookup.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(ActorAccuracyBalanceRecord)

const WantedBalanceValueFloat* ActorAccuracyBalanceRecord::GetAccuracy(int stars) const
{
    return BalanceRowLookup::Find<WantedBalanceValueFloat>(Accuracy, stars);
}

void ActorAccuracyBalanceRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("accuracy", Accuracy);
}

/*
 * Passes the multiplier's two tuning values through the archive under fixed field names, after the
 * fields of the base record.
 */
#include "Police/Combo/MultiplierRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(MultiplierRecord)

void MultiplierRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("maxMultiplier", maxMultiplier);
    archive.Field("multiplierDuration", multiplierDuration);
}

/*
 * Registers the banned-word record type and serializes its list after the base record's own
 * fields.
 */
#include "Server/Services/ProfanityFilter/ProfanityWordRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(ProfanityWordRecord)

void ProfanityWordRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("BannedWords", BannedWords);
}

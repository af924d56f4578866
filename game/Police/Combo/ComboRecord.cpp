/*
 * Serializes the base record's fields and then what one hit is worth.
 */
#include "Police/Combo/ComboRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

BIRDTOWN_REGISTER_RECORD(ComboRecord)

void ComboRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("title", title);
    archive.Field("points", points);
    archive.Field("multiplier", multiplier);
    // An asset path, of which Sprite() exposes only the path string.
    archive.Field("sprite", sprite);
}

/*
 * Reads a weapon item's kind on top of the fields every record has.
 */
#include "Weapons/Repositories/ItemSkinRepository/ItemIdRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(ItemIdRecord)

void ItemIdRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("weaponType", weaponType);
}

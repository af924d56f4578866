/*
 * Reads the reward order as a list of paths, kept in the sequence stored.
 */
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinOrderRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

BIRDTOWN_REGISTER_RECORD(ItemSkinOrderRecord)

void ItemSkinOrderRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("Records", Records);
}

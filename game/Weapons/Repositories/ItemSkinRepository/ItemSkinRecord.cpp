/*
 * Reads a skin's name, look, icon and the path of its item record; paths are stored as given and
 * resolved elsewhere.
 */
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

BIRDTOWN_REGISTER_RECORD(ItemSkinRecord)

void ItemSkinRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("ItemIdRecord", ItemIdRecord);
    archive.Field("Name", Name);
    archive.Field("Mesh", Mesh);
    archive.Field("Material", Material);
    archive.Field("Icon", Icon);
}

#include "Weapons/Repositories/ItemSkinRepository/ItemIdRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

BIRDTOWN_REGISTER_RECORD(ItemIdRecord)

#pragma once
// The config record of the order in which skins are handed out as rewards: skin records by content path. Loaded
// by the record service; read-only. Main thread only.

#include "GameSystems/RecordService/Record.h"

#include "engine/serialization/Archive.h"

#include <vector>

class ItemSkinOrderRecord : public Record
{
public:
    void Serialize(Engine::Archive& archive) override;

    std::vector<Engine::AssetPath> Records;
};

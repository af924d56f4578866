#pragma once
// The config record of one weapon skin: the skin's id is the record's Id, and ItemIdRecord names the record of
// the item it belongs to by content path; Mesh and Material (asset paths, empty for none) are its look and Icon
// (a sprite asset) what the HUD shows for it. Loaded by the
// record service; read-only. Main thread only.

#include "GameSystems/RecordService/Record.h"

#include "engine/serialization/Archive.h"

#include <string>

class ItemSkinRecord : public Record
{
public:
    void Serialize(Engine::Archive& archive) override;

    Engine::AssetPath ItemIdRecord;
    std::string Name;
    Engine::AssetPath Mesh;
    Engine::AssetPath Material;
    Engine::AssetPath Icon;
};

#pragma once
// The one data asset that lists every config record: {"Records": ["records/<path>", ...]}. Owns the records it
// loads; the list's order is the lookup order. Loaded by RecordService; read-only afterwards. Main thread only.

#include "GameSystems/RecordService/Record.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

class MasterRecord
{
public:
    // Records that fail to load are logged and left out; a bad list asset gives an empty list (logged).
    static MasterRecord Load(Engine::AssetDatabase& assets, std::string_view assetPath);

    std::vector<std::unique_ptr<Record>> Records;
};

#pragma once
// A data asset of per-language text looks (content/ui/localisation/*.json, "MaterialPreset" by default), read once
// by each text that names it. Main thread only, as the asset database is.

#include "UI/Localisation/LocalisationMaterialRecord.h"

#include "engine/serialization/Archive.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

class LocalisationMaterialPresetObject
{
public:
    std::vector<LocalisationMaterialRecord> Records;

    // The preset at `assetPath`; null, with the error logged, when it is missing or malformed.
    static std::shared_ptr<LocalisationMaterialPresetObject> Load(Engine::AssetDatabase& assets,
                                                                  const std::string& assetPath);
    void Serialize(Engine::Archive& archive) { archive.Field("Records", Records); }
};

/*
 * Reads a preset from its JSON asset and turns a failed read into a logged error and a null
 * result.
 */
#include "UI/Localisation/LocalisationMaterialPresetObject.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonAsset.h"

std::shared_ptr<LocalisationMaterialPresetObject> LocalisationMaterialPresetObject::Load(Engine::AssetDatabase& assets,
                                                                                         const std::string& assetPath)
{
    // Each call reads the asset into a new object; nothing is cached or shared between callers
    // here.
    auto preset = std::make_shared<LocalisationMaterialPresetObject>();
    try
    {
        Engine::ReadJsonAsset(assets, assetPath, "LocalisationMaterialPresetObject", *preset);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[LocalisationMaterialPresetObject] {}", error.what());
        // Callers must test for null; a partly read preset is dropped.
        return nullptr;
    }
    return preset;
}

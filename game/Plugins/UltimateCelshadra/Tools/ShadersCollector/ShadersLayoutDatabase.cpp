/*
 * Loads the collector's database from a JSON asset and names the fields that are stored.
 */
#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersLayoutDatabase.h"

#include "engine/serialization/JsonAsset.h"

namespace UltimateCelshadra::ShadersCollector
{

std::shared_ptr<ShadersLayoutDatabase> ShadersLayoutDatabase::Load(Engine::AssetDatabase& assets,
                                                                   const std::string& assetPath)
{
    // Filled in place and returned in any case, so the result is never null and cannot tell a
    // caller whether the read succeeded.
    auto database = std::make_shared<ShadersLayoutDatabase>();
    Engine::ReadJsonAsset(assets, assetPath, "ShadersLayoutDatabase", *database);
    return database;
}

// The strings are the stored keys; renaming one cuts existing assets off from that field.
void ShadersLayoutDatabase::Serialize(Engine::Archive& archive)
{
    archive.Field("warmupCachePath", warmupCachePath);
    archive.Field("prewarmVRKeywords", prewarmVRKeywords);
    archive.Field("prewarmLODKeywords", prewarmLODKeywords);
    archive.Field("prewarmFogLinearKeywords", prewarmFogLinearKeywords);
    archive.Field("warmedPrefabs", warmedPrefabs);
}

} // namespace UltimateCelshadra::ShadersCollector

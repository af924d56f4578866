#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersLayoutDatabase.h"

#include "engine/serialization/AssetDatabase.h"

namespace UltimateCelshadra::ShadersCollector
{

std::shared_ptr<ShadersLayoutDatabase> ShadersLayoutDatabase::Load(Engine::AssetDatabase& assets,
                                                                   const std::string& assetPath)
{
    nlohmann::json data = assets.LoadJson(assetPath);
    Engine::SerializationContext context;
    context.File = assetPath;
    context.ComponentName = "ShadersLayoutDatabase";
    context.Assets = &assets;
    Engine::JsonArchive archive(Engine::Archive::Mode::Read, data, context);
    auto database = std::make_shared<ShadersLayoutDatabase>();
    database->Serialize(archive);
    auto unclaimed = archive.UnclaimedKeys();
    if (!unclaimed.empty())
        archive.Fail(unclaimed.front(), "unknown field");
    return database;
}

void ShadersLayoutDatabase::Serialize(Engine::Archive& archive)
{
    archive.Field("warmupCachePath", warmupCachePath);
    archive.Field("prewarmVRKeywords", prewarmVRKeywords);
    archive.Field("prewarmLODKeywords", prewarmLODKeywords);
    archive.Field("prewarmFogLinearKeywords", prewarmFogLinearKeywords);
    archive.Field("warmedPrefabs", warmedPrefabs);
}

} // namespace UltimateCelshadra::ShadersCollector

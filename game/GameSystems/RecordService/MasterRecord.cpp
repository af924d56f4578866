/*
 * Loads in two passes: the list asset is first checked and its paths copied out, then each path
 * goes through RecordLoader.
 */
#include "GameSystems/RecordService/MasterRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

MasterRecord MasterRecord::Load(Engine::AssetDatabase& assets, std::string_view assetPath)
{
    MasterRecord master;
    std::vector<std::string> paths;
    try
    {
        const nlohmann::json& document = assets.LoadJson(assetPath);
        auto list = document.is_object() ? document.find("Records") : document.end();
        if (!document.is_object() || list == document.end() || !list->is_array())
            throw Engine::SerializationError(std::string(assetPath) + ": expected {\"Records\": [asset paths]}");
        // One entry that is not a string rejects the whole list, even if valid paths came before
        // it, because no record is loaded until this loop has finished.
        for (const nlohmann::json& entry : *list)
        {
            if (!entry.is_string())
                throw Engine::SerializationError(std::string(assetPath) + ": every entry of Records is an asset path");
            paths.push_back(entry.get<std::string>());
        }
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error("[MasterRecord] '{}' was not loaded: {}", assetPath, e.what());
        return master;
    }
    // Works from the copied paths, so no reference into the list's document is needed while other
    // assets load. A null result is skipped and the remaining records keep their order.
    for (const std::string& path : paths)
        if (std::unique_ptr<Record> record = RecordLoader::Load(assets, path))
            master.Records.push_back(std::move(record));
    return master;
}

/*
 * Turns a JSON asset into a record by looking up its "type" in a table of factories filled through
 * AddKind. Load creates the empty object, lets its Serialize read the fields, then stamps the
 * names taken from the path. Failures inside Load are thrown and end in its one catch block, which
 * logs them and returns null.
 */
#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/AssetDatabase.h"

#include <map>

namespace
{
std::map<std::string, RecordLoader::Factory, std::less<>>& Kinds()
{
    // A local static is built on first use, so kinds can register during static initialisation of
    // other source files, whatever order those run in.
    static std::map<std::string, RecordLoader::Factory, std::less<>> kinds;
    return kinds;
}
} // namespace

void RecordLoader::AddKind(std::string name, Factory factory)
{
    // Registering a name again replaces the earlier factory.
    Kinds().insert_or_assign(std::move(name), factory);
}

std::unique_ptr<Record> RecordLoader::Load(Engine::AssetDatabase& assets, std::string_view assetPath)
{
    try
    {
        const nlohmann::json& document = assets.LoadJson(assetPath);
        if (!document.is_object() || !document.contains("type") || !document["type"].is_string())
            throw Engine::SerializationError(std::string(assetPath) + ": a record needs a \"type\" string");
        std::string kind = document["type"].get<std::string>();
        auto it = Kinds().find(kind);
        if (it == Kinds().end())
            throw Engine::SerializationError(std::string(assetPath) + ": unknown record kind '" + kind + "'");
        std::unique_ptr<Record> record = it->second();
        nlohmann::json copy = document;
        Engine::SerializationContext context;
        context.File = std::string(assetPath);
        context.ObjectName = std::string(assetPath);
        context.ComponentName = kind;
        context.Assets = &assets;
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, copy, context);
        record->Serialize(archive);
        // "type" was read above and not through the archive, so it is exempt; another key that
        // Serialize did not ask for, such as a misspelt field, refuses the asset.
        auto unclaimed = archive.UnclaimedKeys({"type"});
        if (!unclaimed.empty())
            archive.Fail(unclaimed.front(), "unknown field");
        // "records/Combo/Slam" gives "Slam". Without a slash, npos + 1 wraps to 0 and the whole
        // path is the name.
        std::string_view name = assetPath.substr(assetPath.find_last_of('/') + 1);
        record->_assetName = std::string(name);
        record->_sourcePath = std::string(assetPath);
        return record;
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error("[RecordLoader] Record '{}' was not loaded: {}", assetPath, e.what());
        return nullptr;
    }
}

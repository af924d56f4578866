/*
 * Maps relative asset paths to files below one content root and reads them as parsed JSON, raw
 * bytes or a list of names. Each lookup goes through Resolve first, so its path checks hold for
 * them all. LoadJson throws on failure, while ReadBytes returns nullopt. Only LoadJson caches, so
 * a file edited after its first load keeps its old content there until ClearCache.
 */
#include "engine/serialization/AssetDatabase.h"

#include "engine/serialization/JsonText.h"

#include <fstream>
#include <sstream>

namespace Engine
{

AssetDatabase::AssetDatabase(std::filesystem::path contentRoot) : _root(std::move(contentRoot)) {}

std::optional<std::filesystem::path> AssetDatabase::Resolve(std::string_view assetPath,
                                                            std::string_view extension) const
{
    if (assetPath.empty())
        return std::nullopt;
    std::filesystem::path relative(assetPath);
    // A Windows path such as "C:x" is relative yet has a root name, and joining it would discard
    // _root.
    if (relative.is_absolute() || relative.has_root_name())
        return std::nullopt;
    for (const auto& part : relative)
        if (part == "..")
            return std::nullopt;
    std::filesystem::path full = _root / relative;
    // Appends rather than replaces, so "level.v2" becomes "level.v2.json" and "level.json" stays
    // as it is.
    if (!extension.empty() && full.extension() != extension)
        full += extension;
    return full;
}

bool AssetDatabase::Exists(std::string_view assetPath, std::string_view extension) const
{
    auto path = Resolve(assetPath, extension);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

const nlohmann::json& AssetDatabase::LoadJson(std::string_view assetPath)
{
    std::string key(assetPath);
    if (auto it = _jsonCache.find(key); it != _jsonCache.end())
        return it->second;
    auto path = Resolve(assetPath);
    if (!path)
        throw SerializationError("asset path '" + key + "' is not inside the content folder");
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        throw SerializationError(path->string() + ": asset '" + key + "' not found");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = JsonText::Parse(text.str(), path->string());
    // References to unordered_map elements survive later inserts, so the result stays valid until
    // ClearCache or destruction. A parse that throws leaves nothing cached.
    return _jsonCache.emplace(key, std::move(parsed)).first->second;
}

std::optional<std::vector<uint8_t>> AssetDatabase::ReadBytes(std::string_view assetPath,
                                                             std::string_view extension) const
{
    auto path = Resolve(assetPath, extension);
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> AssetDatabase::List(std::string_view folder, std::string_view extension) const
{
    std::vector<std::string> found;
    auto dir = Resolve(folder, "");
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec))
        return found;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            found.push_back(std::string(folder) + "/" + entry.path().stem().string());
    // Directory iteration order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace Engine

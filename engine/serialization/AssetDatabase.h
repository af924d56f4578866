#pragma once
// Read-only access to the authored content under the content folder. Asset paths are relative
// ("scenes/SplashScene", "Enums/AreaZoneTypeEnum"), use '/', may omit the ".json" extension and
// never leave the content folder. Parsed JSON is cached. Main thread only.

#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{

class AssetDatabase
{
public:
    explicit AssetDatabase(std::filesystem::path contentRoot);

    const std::filesystem::path& Root() const { return _root; }
    // Full path of an asset, or nullopt when the path is absolute, climbs out with "..", or is empty.
    std::optional<std::filesystem::path> Resolve(std::string_view assetPath,
                                                 std::string_view extension = ".json") const;
    bool Exists(std::string_view assetPath, std::string_view extension = ".json") const;

    // Throws SerializationError naming the asset when it is missing, not valid JSON or nested too deeply
    // (JsonText::MaxDepth).
    const nlohmann::json& LoadJson(std::string_view assetPath);
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view assetPath, std::string_view extension) const;
    // Asset paths of the files directly in a content folder, without extension.
    std::vector<std::string> List(std::string_view folder, std::string_view extension = ".json") const;
    void ClearCache() { _jsonCache.clear(); }

private:
    std::filesystem::path _root;
    std::unordered_map<std::string, nlohmann::json> _jsonCache;
};

} // namespace Engine

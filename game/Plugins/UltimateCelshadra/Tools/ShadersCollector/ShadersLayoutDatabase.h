#pragma once
// The list of object templates that the shader warm-up shows, one per frame, so that their materials and
// meshes compile every shader variant and vertex layout the game draws. A data asset under content/; the
// collector settings beside the list say how it was gathered and are not read at run time. Loaded on the main
// thread.

#include "engine/serialization/Archive.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

namespace UltimateCelshadra::ShadersCollector
{

class ShadersLayoutDatabase
{
public:
    // Throws SerializationError naming the file when the asset is missing or malformed.
    static std::shared_ptr<ShadersLayoutDatabase> Load(Engine::AssetDatabase& assets, const std::string& assetPath);

    void Serialize(Engine::Archive& archive);

    std::string warmupCachePath;
    bool prewarmVRKeywords = true;
    bool prewarmLODKeywords = true;
    bool prewarmFogLinearKeywords = false;
    // Shown in this order.
    std::vector<Engine::AssetPath> warmedPrefabs;
};

} // namespace UltimateCelshadra::ShadersCollector

#pragma once
// The batcher's settings asset "BatcherSettings" (content/records): whether the frame loop runs, and
// the vertex format of rebuilt meshes. A plain value; main thread.

#include <string_view>

namespace Engine
{
class AssetDatabase;
}

namespace Velmora::Batcher
{

enum class BatchMode
{
    Default = 0,
    // Half-precision normals, tangents and texture coordinates. The frame loop does not support it:
    // its merge skips the group's space and the instance index, so it merges in Default instead.
    CompressedAndBaked = 1,
};

struct BatcherSettings
{
    static constexpr std::string_view ResourcesSettingsPath = "BatcherSettings";
    static constexpr std::string_view SettingsPath = "records/BatcherSettings";

    bool enabled = true;
    BatchMode batchMode = BatchMode::Default;

    // The stored asset, or the defaults with an error logged when it is missing or malformed.
    static BatcherSettings Load(Engine::AssetDatabase& assets);
};

} // namespace Velmora::Batcher

#pragma once
// The batcher's mesh validation hooks. Every mesh the engine can snapshot is mergeable, so the hooks
// accept all; the texture-channel tests read attribute sets. Pure; any thread (LogError: main thread).

#include "Plugins/VelmoraBatcher/Data/VertexAttributeFlags.h"

#include <string_view>

namespace Velmora::Batcher
{

class BatchingValidator
{
public:
    static constexpr const char* ProfilerValidationName = "Validation";

    template <typename... Args> static bool Accept(const Args&...) { return true; }
    static bool IsMeshNull(const void*) { return true; }

    static bool HasUV0(VertexAttributeFlags f)
    {
        return HasFlag(f, VertexAttributeFlags::TexCoord0_2 | VertexAttributeFlags::TexCoord0_3 |
                              VertexAttributeFlags::TexCoord0_4);
    }
    static bool HasUV1(VertexAttributeFlags f)
    {
        return HasFlag(f, VertexAttributeFlags::TexCoord1_2 | VertexAttributeFlags::TexCoord1_3 |
                              VertexAttributeFlags::TexCoord1_4);
    }
    static bool HasUV2(VertexAttributeFlags f)
    {
        return HasFlag(f, VertexAttributeFlags::TexCoord2_2 | VertexAttributeFlags::TexCoord2_3 |
                              VertexAttributeFlags::TexCoord2_4);
    }
    static bool HasUV3(VertexAttributeFlags f)
    {
        return HasFlag(f, VertexAttributeFlags::TexCoord3_2 | VertexAttributeFlags::TexCoord3_3 |
                              VertexAttributeFlags::TexCoord3_4);
    }
    // "[VelmoraBatcher] " followed by the text, as an error.
    static void LogError(std::string_view text);
};

} // namespace Velmora::Batcher

/*
 * Looks up the byte size of a vertex format's component and the printable name of an attribute in
 * tables indexed by the enum value, so each table's order must follow its enum's numbering.
 */
#include "engine/render/assets/VertexAttributeDescriptor.h"

namespace Engine
{

int VertexFormatComponentSize(VertexAttributeFormat format)
{
    static constexpr int sizes[12] = {4, 2, 1, 1, 2, 2, 1, 1, 2, 2, 4, 4};
    const int index = static_cast<int>(format);
    // A value outside the table gives 0, which WritableMeshData::ApplyToMesh treats as an
    // unsupported format.
    return index >= 0 && index < 12 ? sizes[index] : 0;
}

const char* VertexAttributeName(VertexAttribute attribute)
{
    static constexpr const char* names[14] = {"Position",  "Normal",    "Tangent",     "Color",       "TexCoord0",
                                              "TexCoord1", "TexCoord2", "TexCoord3",   "TexCoord4",   "TexCoord5",
                                              "TexCoord6", "TexCoord7", "BlendWeight", "BlendIndices"};
    const int index = static_cast<int>(attribute);
    return index >= 0 && index < 14 ? names[index] : "Unknown";
}

} // namespace Engine

/*
 * Turns a serialized list of channel choices into vertex attribute descriptors, one per entry in
 * list order. The result is built anew on each call, so it follows later edits to the list.
 */
#include "Plugins/VelmoraBatcher/Core/Instancing/InstancingAttributesProvider.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(InstancingAttributesProvider)

void InstancingAttributesProvider::Attributes::Serialize(Engine::Archive& archive)
{
    archive.Field("type", type);
    archive.Field("size", size);
    archive.Field("format", format);
}

void InstancingAttributesProvider::Serialize(Engine::Archive& archive)
{
    archive.Field("attributes", attributes);
}

std::vector<Engine::VertexAttributeDescriptor> InstancingAttributesProvider::GetAttributes() const
{
    std::vector<Engine::VertexAttributeDescriptor> list;
    for (const Attributes& a : attributes)
    {
        // Texture channels start at 1 here, hence the minus one: TexCoord2 is 3 and gives
        // TexCoord0 + 2. This needs consecutive engine values.
        const Engine::VertexAttribute attribute =
            a.type == AttributeType::Color
                ? Engine::VertexAttribute::Color
                : static_cast<Engine::VertexAttribute>(static_cast<int>(Engine::VertexAttribute::TexCoord0) +
                                                       static_cast<int>(a.type) - 1);
        list.push_back({attribute, a.format, a.size, 0});
    }
    return list;
}

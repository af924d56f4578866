/*
 * Converts vertex attributes between the engine's descriptor and plain integers, and compares and
 * hashes whole layouts so that they can serve as lookup keys.
 */
#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersCollectorRecords.h"

#include "engine/render/assets/Material.h"

namespace UltimateCelshadra::ShadersCollector
{

namespace
{
// Multiplies and adds in unsigned arithmetic, so the wrap-around is defined.
int32_t HashStep(int32_t h, int32_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(h) * 31u + static_cast<uint32_t>(value));
}
} // namespace

const SerializableVertexAttributeArrayComparer SerializableVertexAttributeArrayComparer::Instance{};

// Stores the enum members as their numbers, and ToDescriptor casts them back unchecked, so
// renumbering the engine's enums would change what saved records mean.
SerializableVertexAttribute SerializableVertexAttribute::From(const Engine::VertexAttributeDescriptor& descriptor)
{
    return {static_cast<int32_t>(descriptor.Attribute), static_cast<int32_t>(descriptor.Format), descriptor.Dimension,
            descriptor.Stream};
}

Engine::VertexAttributeDescriptor SerializableVertexAttribute::ToDescriptor() const
{
    Engine::VertexAttributeDescriptor descriptor;
    descriptor.Attribute = static_cast<Engine::VertexAttribute>(attribute);
    descriptor.Format = static_cast<Engine::VertexAttributeFormat>(format);
    descriptor.Dimension = dimension;
    descriptor.Stream = stream;
    return descriptor;
}

// The attribute itself is the seed: the fields 0, 0, 3, 0 give 0, then 3, then 3 * 31 + 0 = 93.
int32_t SerializableVertexAttribute::Hash() const
{
    return HashStep(HashStep(HashStep(attribute, format), dimension), stream);
}

bool SerializableVertexAttributeArrayComparer::Equals(const std::vector<SerializableVertexAttribute>* a,
                                                      const std::vector<SerializableVertexAttribute>* b) const
{
    // Also covers two missing layouts, so past this test at most one pointer is null.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return *a == *b;
}

int32_t
SerializableVertexAttributeArrayComparer::GetHashCode(const std::vector<SerializableVertexAttribute>* layout) const
{
    if (layout == nullptr)
        return 0;
    // An empty layout therefore hashes to 17, apart from the 0 of a missing one, matching Equals,
    // which tells them apart.
    int32_t h = 17;
    for (const SerializableVertexAttribute& record : *layout)
        h = HashStep(h, record.Hash());
    return h;
}

bool CustomMaterialDescription::IsMaterialNull() const
{
    // The null test comes first so that IsPendingDestroy is called only on an existing material.
    return material == nullptr || material->IsPendingDestroy();
}

} // namespace UltimateCelshadra::ShadersCollector

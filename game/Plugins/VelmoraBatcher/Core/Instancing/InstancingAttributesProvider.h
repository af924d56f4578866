#pragma once
// Lists extra per-vertex attributes (colour or texture channels 0..3, with their size and format) as
// vertex attribute descriptors of stream 0. A component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/render/assets/VertexAttributeDescriptor.h"

#include <vector>

class InstancingAttributesProvider : public Engine::Behaviour
{
public:
    enum class AttributeType
    {
        Color = 0,
        TexCoord0 = 1,
        TexCoord1 = 2,
        TexCoord2 = 3,
        TexCoord3 = 4,
    };
    struct Attributes
    {
        AttributeType type = AttributeType::TexCoord0;
        int size = 1;
        Engine::VertexAttributeFormat format = Engine::VertexAttributeFormat::Float32;
        void Serialize(Engine::Archive& archive);
    };

    void Serialize(Engine::Archive& archive) override;
    std::vector<Engine::VertexAttributeDescriptor> GetAttributes() const;

    std::vector<Attributes> attributes;
};

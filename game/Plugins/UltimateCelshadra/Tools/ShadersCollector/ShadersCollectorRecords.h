#pragma once
// The records of the shader collector's data: the vertex layouts, shader variants and material render states it
// gathers ahead of time to build the warm-up templates. The running game reads only the templates
// (ShadersLayoutDatabase::warmedPrefabs); these records are the collector's vocabulary. Pure values.

#include "engine/render/assets/RenderState.h"
#include "engine/render/assets/VertexAttributeDescriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Material;
class Shader;
} // namespace Engine

namespace UltimateCelshadra::ShadersCollector
{

// One vertex attribute as four 32-bit numbers in the pipeline's numbering: kind, value format, component count
// and vertex stream.
struct SerializableVertexAttribute
{
    int32_t attribute = 0;
    int32_t format = 0;
    int32_t dimension = 0;
    int32_t stream = 0;

    static SerializableVertexAttribute From(const Engine::VertexAttributeDescriptor& descriptor);
    Engine::VertexAttributeDescriptor ToDescriptor() const;
    // The four fields combined (32-bit wrap-around).
    int32_t Hash() const;
    friend bool operator==(const SerializableVertexAttribute&, const SerializableVertexAttribute&) = default;
};

// Compares whole layouts: a missing layout equals only another missing one; otherwise layouts are equal when
// they hold equal records in the same order.
class SerializableVertexAttributeArrayComparer
{
public:
    static const SerializableVertexAttributeArrayComparer Instance;

    bool Equals(const std::vector<SerializableVertexAttribute>* a,
                const std::vector<SerializableVertexAttribute>* b) const;
    // 0 for a missing layout; else 17, then h * 31 + each record's hash in order (32-bit wrap-around).
    int32_t GetHashCode(const std::vector<SerializableVertexAttribute>* layout) const;
};

struct MeshLayoutEntry
{
    std::vector<SerializableVertexAttribute> layout;

    MeshLayoutEntry() = default;
    explicit MeshLayoutEntry(std::vector<SerializableVertexAttribute> attributes) : layout(std::move(attributes)) {}
};

struct ShaderVariantCombination
{
    std::shared_ptr<Engine::Shader> shader;
    // One keyword combination each.
    std::vector<std::string> variants;
};

// A material and the render state it is to be drawn with; a new record holds the pipeline's opaque defaults
// with alpha blending factors.
struct CustomMaterialDescription
{
    std::shared_ptr<Engine::Material> material;
    std::shared_ptr<Engine::Shader> shader;
    std::string variant;
    Engine::CullMode cull = Engine::CullMode::Back;
    int renderQueue = 2000;
    bool zWrite = true;
    Engine::CompareFunction zTest = Engine::CompareFunction::LessEqual;
    Engine::BlendMode srcBlend = Engine::BlendMode::SrcAlpha;
    Engine::BlendMode dstBlend = Engine::BlendMode::OneMinusSrcAlpha;
    Engine::ColorWriteMask colorMask = Engine::ColorWriteAll;
    int stencilRef = 0;
    int stencilReadMask = 0;
    int stencilWriteMask = 0;
    Engine::CompareFunction stencilComp = Engine::CompareFunction::Disabled;
    Engine::StencilOp stencilPass = Engine::StencilOp::Keep;
    Engine::StencilOp stencilFail = Engine::StencilOp::Keep;
    Engine::StencilOp stencilZFail = Engine::StencilOp::Keep;
    bool alphaToMask = false;

    // True when the material is missing or on its way to being destroyed.
    bool IsMaterialNull() const;
};

} // namespace UltimateCelshadra::ShadersCollector

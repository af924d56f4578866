/*
 * Turns a material's render state into a key of plain integers and uses that key in hash
 * containers, either to keep one material per key or to group them. BuildKey does the reading, and
 * both public reductions go through it with the same options. The hash only chooses the bucket;
 * equality compares all fields, so two different states with equal hashes stay apart. Keywords are
 * the exception, as the key holds only their hash.
 */
#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/MaterialRenderStateUniquer.h"

#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"

#include <string_view>
#include <unordered_set>

namespace
{

struct RenderStatePropertyIds
{
    int Cull = Engine::Shader::PropertyToID("_Cull");
    int ZWrite = Engine::Shader::PropertyToID("_ZWrite");
    int ZTest = Engine::Shader::PropertyToID("_ZTest");
    int SrcBlend = Engine::Shader::PropertyToID("_SrcBlend");
    int DstBlend = Engine::Shader::PropertyToID("_DstBlend");
    int BlendOp = Engine::Shader::PropertyToID("_BlendOp");
    int ColorMask = Engine::Shader::PropertyToID("_ColorMask");
    int StencilRef = Engine::Shader::PropertyToID("_StencilRef");
    int StencilReadMask = Engine::Shader::PropertyToID("_StencilReadMask");
    int StencilWriteMask = Engine::Shader::PropertyToID("_StencilWriteMask");
    int StencilComp = Engine::Shader::PropertyToID("_StencilComp");
    // Toon materials keep their stencil pass operation here; keying on any other name would merge materials
    // whose stencil writes differ.
    int StencilPass = Engine::Shader::PropertyToID("_StencilPass");
    int StencilOpFail = Engine::Shader::PropertyToID("_StencilOpFail");
    int StencilOpZFail = Engine::Shader::PropertyToID("_StencilOpZFail");
    int AlphaToMask = Engine::Shader::PropertyToID("_AlphaToMask");
};

// The ids are looked up at the first call, not during static initialisation, and then reused for
// every material.
const RenderStatePropertyIds& StateIds()
{
    static const RenderStatePropertyIds ids;
    return ids;
}

// A missing property yields the fallback. Values are stored as floats and the cast drops the
// fraction, so 2.9 reads as 2.
int32_t ReadState(const Engine::Material& material, int id, int32_t fallback)
{
    return material.HasProperty(id) ? static_cast<int32_t>(material.GetFloat(id)) : fallback;
}

// Takes the bytes as unsigned char, so those above 127 are not sign-extended before the xor. The
// multiplication wraps at 32 bits.
uint32_t KeywordNameHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

} // namespace

uint32_t MaterialRenderStateUniquer::RenderStateKey::Hash() const
{
    // A field added to RenderStateKey belongs here too. Equality would pick it up by itself, but
    // keys differing only in that field would all collide.
    const uint32_t fields[] = {static_cast<uint32_t>(cull),        static_cast<uint32_t>(zwrite),
                               static_cast<uint32_t>(ztest),       static_cast<uint32_t>(srcBlend),
                               static_cast<uint32_t>(dstBlend),    static_cast<uint32_t>(blendOp),
                               static_cast<uint32_t>(colorMask),   static_cast<uint32_t>(stencilRef),
                               static_cast<uint32_t>(stencilRead), static_cast<uint32_t>(stencilWrite),
                               static_cast<uint32_t>(stencilComp), static_cast<uint32_t>(stencilPass),
                               static_cast<uint32_t>(stencilFail), static_cast<uint32_t>(stencilZFail),
                               static_cast<uint32_t>(queue),       static_cast<uint32_t>(shaderInstanceID),
                               static_cast<uint32_t>(alphaToMask), keywordsHash};
    // With cull = 2 the first step gives 17 * 31 + 2 = 529.
    uint32_t h = 17;
    for (uint32_t field : fields)
        h = h * 31u + field;
    return h;
}

MaterialRenderStateUniquer::RenderStateKey MaterialRenderStateUniquer::BuildKey(const Engine::Material& material,
                                                                                const Options& options)
{
    const RenderStatePropertyIds& ids = StateIds();
    RenderStateKey key;
    // The fallbacks make an absent property equal to one set to that value: a material without
    // _Cull and one with _Cull at 2 get the same field.
    key.cull = ReadState(material, ids.Cull, 2);
    key.zwrite = ReadState(material, ids.ZWrite, 1);
    key.ztest = ReadState(material, ids.ZTest, 4);
    key.srcBlend = ReadState(material, ids.SrcBlend, 1);
    key.dstBlend = ReadState(material, ids.DstBlend, 0);
    key.blendOp = ReadState(material, ids.BlendOp, 0);
    key.colorMask = ReadState(material, ids.ColorMask, 15);
    key.stencilRef = ReadState(material, ids.StencilRef, 0);
    key.stencilRead = ReadState(material, ids.StencilReadMask, 255);
    key.stencilWrite = ReadState(material, ids.StencilWriteMask, 255);
    key.stencilComp = ReadState(material, ids.StencilComp, 8);
    key.stencilPass = ReadState(material, ids.StencilPass, 0);
    key.stencilFail = ReadState(material, ids.StencilOpFail, 0);
    key.stencilZFail = ReadState(material, ids.StencilOpZFail, 0);
    // A field switched off by its option is 0 for every material and so cannot separate them.
    key.alphaToMask = options.IncludeAlphaToMask ? ReadState(material, ids.AlphaToMask, 0) : 0;
    key.queue = options.IncludeQueue ? material.RenderQueue() : 0;
    // 0 also stands for a material without a shader. IncludeShader is off by default, so materials
    // with different shaders can then share a key.
    key.shaderInstanceID = options.IncludeShader && material.GetShader() ? material.GetShader()->GetInstanceID() : 0;
    // Keyword order counts: the same names in another order give another hash. With no keywords
    // the field is 2166136261, not the 0 of a key built without this option, so compare only keys
    // built with the same options.
    if (options.IncludeKeywords)
    {
        uint32_t h = 2166136261u;
        for (const std::string& keyword : material.ShaderKeywords())
            h = (h ^ KeywordNameHash(keyword)) * 16777619u;
        key.keywordsHash = h;
    }
    return key;
}

// insert reports true only for a key not seen before, so the first material wins. The result
// points to the caller's materials and owns none.
std::vector<Engine::Material*>
MaterialRenderStateUniquer::UniqueByRenderState(const std::vector<Engine::Material*>& materials, const Options& options)
{
    std::vector<Engine::Material*> unique;
    std::unordered_set<RenderStateKey, KeyHash> seen;
    for (Engine::Material* material : materials)
        if (material != nullptr && seen.insert(BuildKey(*material, options)).second)
            unique.push_back(material);
    return unique;
}

// A pointer listed twice appears twice in its group. The lists keep input order, but the order of
// the groups in the map is unspecified.
std::unordered_map<MaterialRenderStateUniquer::RenderStateKey, std::vector<Engine::Material*>,
                   MaterialRenderStateUniquer::KeyHash>
MaterialRenderStateUniquer::GroupByRenderState(const std::vector<Engine::Material*>& materials, const Options& options)
{
    std::unordered_map<RenderStateKey, std::vector<Engine::Material*>, KeyHash> groups;
    for (Engine::Material* material : materials)
        if (material != nullptr)
            groups[BuildKey(*material, options)].push_back(material);
    return groups;
}

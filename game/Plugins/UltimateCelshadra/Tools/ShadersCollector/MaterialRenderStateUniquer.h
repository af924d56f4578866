#pragma once
// Reduces materials to one per distinct render state (cull, depth, blend, stencil, queue, shader, keywords),
// for the warm-up collector: materials with equal keys compile to the same pipeline state. Stateless; main
// thread only (it reads materials).

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine
{
class Material;
}

class MaterialRenderStateUniquer
{
public:
    struct Options
    {
        bool IncludeShader = false;
        bool IncludeKeywords = true;
        bool IncludeQueue = true;
        bool IncludeAlphaToMask = true;

        static Options Default() { return {}; }
    };

    struct RenderStateKey
    {
        int32_t cull = 0;
        int32_t zwrite = 0;
        int32_t ztest = 0;
        int32_t srcBlend = 0;
        int32_t dstBlend = 0;
        int32_t blendOp = 0;
        int32_t colorMask = 0;
        int32_t stencilRef = 0;
        int32_t stencilRead = 0;
        int32_t stencilWrite = 0;
        int32_t stencilComp = 0;
        int32_t stencilPass = 0;
        int32_t stencilFail = 0;
        int32_t stencilZFail = 0;
        int32_t queue = 0;
        int32_t shaderInstanceID = 0;
        int32_t alphaToMask = 0;
        uint32_t keywordsHash = 0;

        bool operator==(const RenderStateKey&) const = default;
        // h = 17, then h * 31 + field for each field in order (32-bit wrap-around).
        uint32_t Hash() const;
    };

    struct KeyHash
    {
        size_t operator()(const RenderStateKey& key) const { return key.Hash(); }
    };

    // The first material of each key, in the order met; null entries are skipped.
    static std::vector<Engine::Material*> UniqueByRenderState(const std::vector<Engine::Material*>& materials,
                                                              const Options& options = Options::Default());
    // Every material under its key, each list in the order met.
    static std::unordered_map<RenderStateKey, std::vector<Engine::Material*>, KeyHash>
    GroupByRenderState(const std::vector<Engine::Material*>& materials, const Options& options = Options::Default());
    static RenderStateKey BuildKey(const Engine::Material& material, const Options& options = Options::Default());
};

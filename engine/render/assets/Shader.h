#pragma once
// A shader asset: named passes (GLSL ES 3.20 vertex and fragment files under content/shaders with
// their render state and a "LightMode" tag), declared properties with defaults, the keywords
// that select variants, and the render queue. Variants compile on first use, once per keyword
// combination; a pass that does not compile logs once and draws nothing.
// Shader::PropertyToID is the process-wide name -> id table used by every property call.
// Loaded and shared by RenderAssets; main thread only.

#include "engine/core/Object.h"
#include "engine/render/assets/PropertySheet.h"
#include "engine/render/assets/RenderState.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{

class ShaderProgram;

enum class ShaderPropertyType
{
    Float,
    Int,
    Vector,
    Color,
    Matrix,
    Texture,
};

struct ShaderProperty
{
    std::string Name;
    int Id = -1;
    ShaderPropertyType Type = ShaderPropertyType::Float;
    PropertyValue Default = 0.0f;
    // Textures: the built-in used when nothing is assigned ("white", "black", "grey", "bump"),
    // and that name's id (Shader::PropertyToID, for RenderAssets::BuiltinTexture(int)), set when a
    // description is read; -1 looks the name up at draw time.
    std::string DefaultTexture = "white";
    int DefaultTextureId = -1;
};

struct ShaderPass
{
    std::string Name;
    // Which draws pick the pass: "Forward" for the camera's opaque and transparent lists;
    // other tags ("Outline", "DepthOnly", ...) are drawn by features that ask for them.
    std::string LightMode = "Forward";
    RenderState State;
    std::string VertexSource;
    std::string FragmentSource;
};

// Reads a file under content/shaders by its relative path ("Lit.vert", "include/Common.glsl").
using ShaderSourceLoader = std::function<std::optional<std::string>(const std::string& path)>;

class Shader : public Object
{
public:
    // Queues: opaque geometry up to 2500, transparent from 2501 (3000 by default).
    static constexpr int QueueBackground = 1000;
    static constexpr int QueueGeometry = 2000;
    static constexpr int QueueAlphaTest = 2450;
    static constexpr int QueueTransparent = 3000;
    static constexpr int QueueOverlay = 4000;
    static constexpr int OpaqueQueueMax = 2500;

    explicit Shader(std::string name);
    ~Shader() override;

    // Process-wide: the same name always gives the same id, on any thread.
    static int PropertyToID(std::string_view name);
    static std::string IDToName(int id);

    // Builds a shader from its description file; null with `error` naming the problem.
    static std::shared_ptr<Shader> FromDescription(const std::string& name, const nlohmann::json& description,
                                                   const ShaderSourceLoader& loader, std::string& error);
    // One pass from sources already in memory (built-in and test shaders).
    static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& vertexSource,
                                              const std::string& fragmentSource, const RenderState& state = {},
                                              std::vector<std::string> keywords = {},
                                              const ShaderSourceLoader& loader = {});

    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    int PassCount() const { return static_cast<int>(_passes.size()); }
    const ShaderPass& GetPass(int index) const { return _passes[static_cast<size_t>(index)]; }
    // Index of the pass with that name or LightMode tag, -1 when none.
    int FindPass(std::string_view nameOrLightMode) const;

    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    // Keywords that select variants; others enabled on a material do not change the program.
    const std::vector<std::string>& Keywords() const { return _keywords; }
    bool DeclaresKeyword(std::string_view keyword) const;

    // The program of `pass` for the enabled keywords (only declared ones count, plus the
    // renderer's own INSTANCING_ON and DRAW_GROUP_ON). Compiles on first use; null when it fails or no context.
    ShaderProgram* GetProgram(int pass, const std::vector<std::string>& enabledKeywords);
    // The same for keyword sets given by ShaderKeywordSet id (a material's and the global ones),
    // remembered per (pass, sets, instancing): what the renderer calls for every draw. `drawGroup` is the
    // variant instanced draw groups draw with (DRAW_GROUP_ON: per-instance data from storage buffers).
    ShaderProgram* GetProgram(int pass, int materialKeywordSet, int globalKeywordSet, bool instanced,
                              bool drawGroup = false);
    // Compiles the plain variant of every pass; false (and logged) when one fails.
    bool WarmUp();

private:
    std::string Preprocess(const std::string& source, const std::vector<std::string>& defines, bool vertex) const;

    std::vector<ShaderPass> _passes;
    std::vector<ShaderProperty> _properties;
    std::vector<std::string> _keywords;
    int _renderQueue = QueueGeometry;
    ShaderSourceLoader _loader;
    // Keyed by pass index and the sorted keyword list.
    std::map<std::pair<int, std::string>, std::unique_ptr<ShaderProgram>> _programs;
    std::map<std::pair<int, std::string>, bool> _failed;
    struct VariantKey
    {
        int Pass;
        int MaterialKeywordSet;
        int GlobalKeywordSet;
        bool Instanced;
        bool DrawGroup;
        bool operator==(const VariantKey&) const = default;
    };
    struct VariantKeyHash
    {
        size_t operator()(const VariantKey& k) const;
    };
    // Null for variants that do not compile (they are not retried).
    std::unordered_map<VariantKey, ShaderProgram*, VariantKeyHash> _variants;
};

// Expands `#include "file"` lines (each file once) and puts `#version 320 es`, the defines and
// default precisions in front. Shared by graphics and compute shaders.
std::string PreprocessGlsl(const std::string& source, const std::vector<std::string>& defines,
                           const ShaderSourceLoader& loader, std::string* error = nullptr);

} // namespace Engine

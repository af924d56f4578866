#pragma once
// Loads and shares the renderer's content: shaders (content/shaders/NAME.json plus their GLSL
// files), materials (content/materials/*.json), meshes (primitives, content/meshes/*.json),
// textures (PNG under content/) and compute shaders (content/shaders/NAME.comp), and the
// built-in textures. A missing or malformed asset logs "[RenderAssets] ..." once and yields the
// magenta error shader/material or a null mesh/texture, never a crash. Needs no GL context:
// GPU objects are made on first draw. Owned by RenderWorld; main thread only.

#include "engine/math/Color.h"
#include "engine/render/assets/PrimitiveMeshes.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace Engine
{

class AssetDatabase;
class Shader;
class Material;
class Mesh;
class Texture;
class Texture2D;
class ComputeShader;

class RenderAssets
{
public:
    explicit RenderAssets(AssetDatabase& assets);
    ~RenderAssets();

    // "Lit", "Unlit", "Particles", ... (content/shaders/NAME.json); the error shader when missing.
    std::shared_ptr<Shader> FindShader(const std::string& name);
    // Null when missing (no error shader), for callers that want to tell.
    std::shared_ptr<Shader> TryLoadShader(const std::string& name, std::string* error = nullptr);
    std::shared_ptr<Shader> ErrorShader();

    // "materials/Ground"; the error material (magenta) when missing or malformed.
    std::shared_ptr<Material> LoadMaterial(const std::string& path);
    std::shared_ptr<Material> ErrorMaterial();
    // Builds a material from a description ({"shader", "properties", "keywords", "renderQueue"}).
    std::shared_ptr<Material> MaterialFromDescription(const nlohmann::json& description, const std::string& name,
                                                      std::string& error);
    // The shared default material of a shader ("Lit" for meshes, "Particles" for effects).
    std::shared_ptr<Material> DefaultMaterial(const std::string& shaderName);
    // A copy of `source` with one colour property set, shared by everyone who asks for the same colour
    // of the same source, so renderers tinted alike can still draw instanced. Named like a renderer's
    // own instance ("<source> (Instance)"); a tinted material given as `source` tints its own source.
    // Callers never write to it (tint again for another colour); it lives while a renderer holds it.
    std::shared_ptr<Material> TintedMaterial(const std::shared_ptr<Material>& source, std::string_view property,
                                             const Color& color);

    std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // "meshes/Bench": {"positions", "normals", "uvs", "colors", "triangles" | "subMeshes", "blendShapes",
    // "boneWeights" with "bindPoses" (skinned meshes)};
    // null when bad.
    std::shared_ptr<Mesh> LoadMesh(const std::string& path);
    static std::shared_ptr<Mesh> MeshFromDescription(const nlohmann::json& description, const std::string& name,
                                                     std::string& error);
    // The same into a mesh made beforehand (on the main thread, as every engine object); touches nothing
    // but that mesh, so job workers may fill meshes of their own side by side.
    static bool FillMeshFromDescription(const nlohmann::json& description, Mesh& mesh, std::string& error);

    // "textures/Brick" (a .png); null when missing or not an image.
    std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
    // "white", "black", "grey", "bump" (flat normal), "red".
    std::shared_ptr<Texture2D> BuiltinTexture(const std::string& name);
    // The same by the name's Shader::PropertyToID id (what shaders keep for their defaults); null
    // for names that are not built-ins. Resolved by name once per id.
    Texture2D* BuiltinTexture(int nameId);

    // "Skinning" (content/shaders/Skinning.comp); null when missing.
    std::shared_ptr<ComputeShader> LoadComputeShader(const std::string& name);

    // Reads a text file under content/shaders (GLSL sources and includes).
    std::optional<std::string> ReadShaderSource(const std::string& relativePath) const;

private:
    AssetDatabase& _assets;
    std::map<std::string, std::shared_ptr<Shader>> _shaders;
    std::map<std::string, std::shared_ptr<Material>> _materials;
    std::map<std::string, std::shared_ptr<Material>> _defaultMaterials;
    // Source instance id, property id, colour -> the shared tint; and each tint's source.
    using TintKey = std::tuple<int, int, float, float, float, float>;
    std::map<TintKey, std::weak_ptr<Material>> _tints;
    struct TintSource
    {
        std::weak_ptr<Material> Tint;
        std::weak_ptr<Material> Source;
    };
    std::unordered_map<int, TintSource> _tintSources; // by the tint's instance id
    std::map<std::string, std::shared_ptr<Mesh>> _meshes;
    std::map<PrimitiveType, std::shared_ptr<Mesh>> _primitives;
    std::map<std::string, std::shared_ptr<Texture2D>> _textures;
    std::unordered_map<int, Texture2D*> _builtinsById; // null for names that are not built-ins
    std::map<std::string, std::shared_ptr<ComputeShader>> _computeShaders;
    std::shared_ptr<Shader> _errorShader;
    std::shared_ptr<Material> _errorMaterial;
};

} // namespace Engine

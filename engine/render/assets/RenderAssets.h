#pragma once
// Loads and shares the renderer's content: shaders (content/shaders/NAME.json plus their GLSL
// files), materials (content/materials/*.json), meshes (primitives, content/meshes/*.json),
// textures (PNG under content/) and compute shaders (content/shaders/NAME.comp), and the
// built-in textures. A missing or malformed asset logs "[RenderAssets] ..." once and yields the
// magenta error shader/material or a null mesh/texture, never a crash. Needs no GL context:
// GPU objects are made on first draw. Owned by RenderWorld; main thread only.

#include "engine/render/assets/PrimitiveMeshes.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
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

    std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // "meshes/Bench": {"positions", "normals", "uvs", "colors", "triangles" | "subMeshes", "blendShapes"};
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
    std::map<std::string, std::shared_ptr<Mesh>> _meshes;
    std::map<PrimitiveType, std::shared_ptr<Mesh>> _primitives;
    std::map<std::string, std::shared_ptr<Texture2D>> _textures;
    std::unordered_map<int, Texture2D*> _builtinsById; // null for names that are not built-ins
    std::map<std::string, std::shared_ptr<ComputeShader>> _computeShaders;
    std::shared_ptr<Shader> _errorShader;
    std::shared_ptr<Material> _errorMaterial;
};

} // namespace Engine

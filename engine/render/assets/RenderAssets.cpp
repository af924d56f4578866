/*
 * Loads shaders, materials, meshes and textures by name or path through the asset database, builds
 * the built-in ones in code and hands out one shared object per name. A lookup goes to a map
 * first; a miss reads the JSON or bytes, parses them with the helpers in the unnamed namespaces
 * and stores the result. Materials pull in their shader and textures by the same route. FindShader
 * and LoadMaterial answer a failed load with the error shader or material, while LoadMesh,
 * LoadTexture and LoadComputeShader answer it with null. These five store that answer too, so a
 * bad path is not read again on the next request.
 */
#include "engine/render/assets/RenderAssets.h"

#include "engine/core/Log.h"
#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/JsonInteger.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Asks a mesh for nothing but positions and draws it in flat magenta, with no lighting, texture or
// material property involved.
const char* kErrorVertex = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
void main() { gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0); }
)";
const char* kErrorFragment = R"(
out vec4 o_Color;
void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Needs exactly n numbers. On failure `out` may be partly written, so the caller drops it.
bool ReadVec(const nlohmann::json& j, int n, float* out)
{
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        return false;
    for (int i = 0; i < n; ++i)
    {
        if (!j[static_cast<size_t>(i)].is_number())
            return false;
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Either a list of [x, y, z] lists or one flat list of numbers.
template <typename V> bool ReadVectors(const nlohmann::json& j, int n, std::vector<V>& out)
{
    // The first element decides which form is read. With n = 3 a flat list of 6 numbers gives 2
    // vectors and one of 7 fails; a list that mixes both forms fails as well. An empty list
    // succeeds with no vectors, so callers that need a certain count check it themselves.
    if (!j.is_array())
        return false;
    out.clear();
    if (!j.empty() && j[0].is_number())
    {
        if (j.size() % static_cast<size_t>(n) != 0)
            return false;
        for (size_t i = 0; i < j.size(); i += static_cast<size_t>(n))
        {
            V v(0.0f);
            for (int k = 0; k < n; ++k)
            {
                if (!j[i + static_cast<size_t>(k)].is_number())
                    return false;
                v[k] = j[i + static_cast<size_t>(k)].get<float>();
            }
            out.push_back(v);
        }
        return true;
    }
    for (const auto& e : j)
    {
        V v(0.0f);
        if (!ReadVec(e, n, &v[0]))
            return false;
        out.push_back(v);
    }
    return true;
}

// Appends without clearing, so callers pass an empty vector. Only JSON integers pass: 1.0 is
// refused, and so is a value that JsonInteger cannot read as an int.
bool ReadInts(const nlohmann::json& j, std::vector<int>& out)
{
    if (!j.is_array())
        return false;
    for (const auto& e : j)
    {
        std::string reason;
        std::optional<int> value = e.is_number_integer() ? JsonInteger::Read<int>(e, reason) : std::nullopt;
        if (!value)
            return false;
        out.push_back(*value);
    }
    return true;
}
// Rigid skinning: "bones" gives each vertex the one bone that moves it, "bindPoses" each bone's world-to-bone
// matrix at rest as 16 numbers, column by column.
bool ReadRigidSkin(const nlohmann::json& d, Mesh& mesh, std::string& error)
{
    // The vertex count is the yardstick here, so the mesh must have its vertices already. The
    // caller has also checked that "bones" exists, which operator[] on a const JSON object
    // requires.
    std::vector<int> bones;
    if (!ReadInts(d["bones"], bones) || bones.size() != static_cast<size_t>(mesh.VertexCount()))
    {
        error = "'bones' needs one whole bone index per vertex";
        return false;
    }
    std::vector<Vector4> columns;
    // Read as columns of 4: 32 flat numbers give 8 columns, which make 2 bones. A list of 4-number
    // lists, one per column, works too.
    if (!d.contains("bindPoses") || !ReadVectors(d["bindPoses"], 4, columns) || columns.size() % 4 != 0)
    {
        error = "'bindPoses' needs 16 numbers per bone";
        return false;
    }
    const int boneCount = static_cast<int>(columns.size() / 4);
    std::vector<BoneWeight> weights(bones.size());
    for (size_t v = 0; v < bones.size(); ++v)
    {
        // With 2 bind poses the valid indices are 0 and 1; any other would point past the pose
        // list.
        if (bones[v] < 0 || bones[v] >= boneCount)
        {
            error = "vertex " + std::to_string(v) + " names bone " + std::to_string(bones[v]) + " of " +
                    std::to_string(boneCount);
            return false;
        }
        // The three spare slots name bone 0 with weight 0, so the first slot alone moves the
        // vertex.
        weights[v].BoneIndex = {bones[v], 0, 0, 0};
        weights[v].Weight = {1.0f, 0.0f, 0.0f, 0.0f};
    }
    std::vector<Matrix4x4> bindPoses;
    for (size_t b = 0; b < columns.size(); b += 4)
        bindPoses.emplace_back(columns[b], columns[b + 1], columns[b + 2], columns[b + 3]);
    // Both lists are set only after every check has passed, so a refused skin leaves the mesh's
    // weights and poses alone.
    mesh.SetBoneWeights(std::move(weights));
    mesh.SetBindPoses(std::move(bindPoses));
    return true;
}
} // namespace

RenderAssets::RenderAssets(AssetDatabase& assets) : _assets(assets) {}

RenderAssets::~RenderAssets() = default;

std::optional<std::string> RenderAssets::ReadShaderSource(const std::string& relativePath) const
{
    // Splits at the last dot because ReadBytes takes the extension apart from the path:
    // "lib/common.glsl" is read as "shaders/lib/common" with ".glsl". A path without a dot yields
    // nothing.
    size_t dot = relativePath.rfind('.');
    if (dot == std::string::npos)
        return std::nullopt;
    auto bytes = _assets.ReadBytes("shaders/" + relativePath.substr(0, dot), relativePath.substr(dot));
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<Shader> RenderAssets::ErrorShader()
{
    if (!_errorShader)
        _errorShader = Shader::FromSource("Hidden/Error", kErrorVertex, kErrorFragment);
    return _errorShader;
}

// Stores successful loads only, so a failed name is tried afresh on the next call unless
// FindShader has stored something for it. The reason goes to `errorOut` when one is given; nothing
// is logged here, which leaves the wording to the caller.
std::shared_ptr<Shader> RenderAssets::TryLoadShader(const std::string& name, std::string* errorOut)
{
    if (auto it = _shaders.find(name); it != _shaders.end())
        return it->second;
    std::string error;
    std::shared_ptr<Shader> shader;
    try
    {
        const nlohmann::json& description = _assets.LoadJson("shaders/" + name);
        // The callback lets the shader fetch further source files by path, each looked up below
        // "shaders/".
        shader = Shader::FromDescription(
            name, description, [this](const std::string& path) { return ReadShaderSource(path); }, error);
    }
    catch (const SerializationError& e)
    {
        error = e.what();
    }
    // Both ways to fail meet here: a thrown SerializationError and a null from FromDescription,
    // each with its text in `error`.
    if (!shader)
    {
        if (errorOut != nullptr)
            *errorOut = error;
        return nullptr;
    }
    _shaders[name] = shader;
    return shader;
}

std::shared_ptr<Shader> RenderAssets::FindShader(const std::string& name)
{
    if (auto it = _shaders.find(name); it != _shaders.end())
        return it->second;
    std::string error;
    if (auto shader = TryLoadShader(name, &error))
        return shader;
    Log::Error("[RenderAssets] shader '{}' cannot be loaded: {}", name, error);
    // Storing the error shader under the failing name makes later lookups hit the map, so the
    // failure is logged once and not at every request.
    _shaders[name] = ErrorShader();
    return ErrorShader();
}

std::shared_ptr<Material> RenderAssets::ErrorMaterial()
{
    if (!_errorMaterial)
        _errorMaterial = std::make_shared<Material>(ErrorShader(), "Error");
    return _errorMaterial;
}

// Builds a new material on each call and stores nothing; LoadMaterial does the sharing. The shader
// comes from TryLoadShader and not FindShader, so a shader that fails to load is reported in
// `error` instead of being replaced. A bad property drops the whole material and returns null.
std::shared_ptr<Material> RenderAssets::MaterialFromDescription(const nlohmann::json& description,
                                                                const std::string& name, std::string& error)
{
    if (!description.is_object() || !description.contains("shader") || !description["shader"].is_string())
    {
        error = "a material names its \"shader\"";
        return nullptr;
    }
    std::string shaderName = description["shader"].get<std::string>();
    std::shared_ptr<Shader> shader = TryLoadShader(shaderName, &error);
    if (!shader)
    {
        error = "shader '" + shaderName + "': " + error;
        return nullptr;
    }
    auto material = std::make_shared<Material>(shader, name);
    if (auto it = description.find("properties"); it != description.end())
    {
        if (!it->is_object())
        {
            error = "'properties' is an object";
            return nullptr;
        }
        for (auto p = it->begin(); p != it->end(); ++p)
        {
            int id = Shader::PropertyToID(p.key());
            const nlohmann::json& v = p.value();
            // Null when the shader does not declare the property. The value is still kept, and a
            // number is then stored as a float.
            const ShaderProperty* declared = shader->FindProperty(id);
            if (v.is_number())
            {
                if (declared != nullptr && declared->Type == ShaderPropertyType::Int)
                {
                    std::string reason;
                    // Only properties declared Int come this way. A number that does not fit an
                    // int fails with the reason instead of being rounded or wrapped.
                    std::optional<int> value = JsonInteger::Read<int>(v, reason);
                    if (!value)
                    {
                        error = "property '" + p.key() + "': " + reason;
                        return nullptr;
                    }
                    material->SetInt(id, *value);
                }
                else
                    material->SetFloat(id, v.get<float>());
            }
            else if (v.is_array() && v.size() >= 2 && v.size() <= 4)
            {
                // Missing components keep these defaults: [1, 0.5] becomes (1, 0.5, 0, 1), and a
                // three-number colour comes out opaque.
                Vector4 value(0.0f, 0.0f, 0.0f, 1.0f);
                for (size_t i = 0; i < v.size(); ++i)
                {
                    if (!v[i].is_number())
                    {
                        error = "property '" + p.key() + "' has a non-number in its list";
                        return nullptr;
                    }
                    value[static_cast<int>(i)] = v[i].get<float>();
                }
                material->SetVector(id, value);
            }
            else if (v.is_string())
            {
                std::string text = v.get<std::string>();
                if (!text.empty() && text[0] == '#')
                {
                    unsigned rgba = 0;
                    // Nine characters are '#' and eight hex digits.
                    bool withAlpha = text.size() == 9;
                    // Length and digits are checked first because stoul throws on text it cannot
                    // read and stops quietly at the first stray character. At most eight digits
                    // get through, which fit in 32 bits.
                    if ((text.size() != 7 && !withAlpha) ||
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                    {
                        error = "property '" + p.key() + "': colours are \"#RRGGBB\" or \"#RRGGBBAA\"";
                        return nullptr;
                    }
                    rgba = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
                    // Shifts the colour up and fills in full alpha, so both forms unpack alike:
                    // "#FF8000" becomes 0xFF8000FF, which gives red 1, green 128/255, blue 0 and
                    // alpha 1.
                    if (!withAlpha)
                        rgba = (rgba << 8) | 0xffu;
                    material->SetColor(id, Color(((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f,
                                                 ((rgba >> 8) & 0xff) / 255.0f, (rgba & 0xff) / 255.0f));
                }
                else
                {
                    // Built-in names win over a texture file of the same name. BuiltinTexture
                    // returns null without logging for other names, so trying it first costs no
                    // false error.
                    std::shared_ptr<Texture2D> texture = BuiltinTexture(text);
                    if (!texture)
                        texture = LoadTexture(text);
                    if (!texture)
                    {
                        error = "property '" + p.key() + "': texture '" + text + "' cannot be loaded";
                        return nullptr;
                    }
                    material->SetTexture(id, texture);
                }
            }
            else
            {
                error = "property '" + p.key() + "' is a number, a list of 2-4 numbers, a colour or a texture path";
                return nullptr;
            }
        }
    }
    if (auto it = description.find("keywords"); it != description.end())
    {
        if (!it->is_array())
        {
            error = "'keywords' is a list";
            return nullptr;
        }
        // Entries that are not strings are passed over without an error, and so are a
        // "renderQueue" or "enableInstancing" of the wrong kind below.
        for (const auto& k : *it)
            if (k.is_string())
                material->EnableKeyword(k.get<std::string>());
    }
    if (auto it = description.find("renderQueue"); it != description.end() && it->is_number_integer())
        material->SetRenderQueue(it->get<int>());
    if (auto it = description.find("enableInstancing"); it != description.end() && it->is_boolean())
        material->SetEnableInstancing(it->get<bool>());
    return material;
}

// The caller gets the shared object, so a change made to it shows wherever the same path is used.
std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& path)
{
    if (auto it = _materials.find(path); it != _materials.end())
        return it->second;
    std::string error;
    std::shared_ptr<Material> material;
    try
    {
        const nlohmann::json& description = _assets.LoadJson(path);
        // The material is named after the last part of its path: "characters/hero/skin" gives
        // "skin".
        size_t slash = path.rfind('/');
        material =
            MaterialFromDescription(description, slash == std::string::npos ? path : path.substr(slash + 1), error);
    }
    catch (const SerializationError& e)
    {
        error = e.what();
    }
    // From here on there is a material to return: the error material is stored under the path, and
    // the log line appears once per path.
    if (!material)
    {
        Log::Error("[RenderAssets] material '{}' cannot be loaded: {}", path, error);
        material = ErrorMaterial();
    }
    _materials[path] = material;
    return material;
}

// One material per shader name. A shader that cannot be loaded still gives a material, because
// FindShader returns the error shader for it.
std::shared_ptr<Material> RenderAssets::DefaultMaterial(const std::string& shaderName)
{
    if (auto it = _defaultMaterials.find(shaderName); it != _defaultMaterials.end())
        return it->second;
    auto material = std::make_shared<Material>(FindShader(shaderName), "Default-" + shaderName);
    _defaultMaterials[shaderName] = material;
    return material;
}

// Gives a copy of `source` with one colour property set, shared by callers that ask for the same
// root, property and colour. The maps hold tints weakly, so a tint lives only as long as someone
// outside keeps it. A null source gives null.
std::shared_ptr<Material> RenderAssets::TintedMaterial(const std::shared_ptr<Material>& source,
                                                       std::string_view property, const Color& color)
{
    if (!source)
        return nullptr;
    // Tinting a tint starts from its source, so a re-tinted renderer joins the others of its colour.
    std::shared_ptr<Material> root = source;
    // If the original is gone the lock fails and the tint itself serves as the root. Example: red
    // tint R was made from M; tinting R blue uses the key of M and blue, the same as tinting M
    // blue directly.
    if (auto it = _tintSources.find(source->GetInstanceID()); it != _tintSources.end())
        if (std::shared_ptr<Material> original = it->second.Source.lock())
            root = std::move(original);
    const int id = Shader::PropertyToID(property);
    const TintKey key{root->GetInstanceID(), id, color.r, color.g, color.b, color.a};
    // An entry may outlive its tint, so finding the key is not enough; when the lock fails a new
    // tint is made below and replaces the entry.
    if (auto it = _tints.find(key); it != _tints.end())
        if (std::shared_ptr<Material> shared = it->second.lock())
            return shared;
    // A miss is rare (a colour not seen yet), so this is where tints nobody holds any more are dropped.
    std::erase_if(_tints, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(_tintSources, [](const auto& entry) { return entry.second.Tint.expired(); });
    auto tint = std::make_shared<Material>(*root);
    tint->SetName(root->GetName() + " (Instance)");
    tint->SetColor(id, color);
    _tints[key] = tint;
    // Records where the tint came from, so that a later call given this tint as its source finds
    // the root.
    _tintSources[tint->GetInstanceID()] = {tint, root};
    return tint;
}

std::shared_ptr<Mesh> RenderAssets::Primitive(PrimitiveType type)
{
    // operator[] adds a null entry for a type not asked for yet, and the reference lets the new
    // mesh be stored straight into it.
    auto& mesh = _primitives[type];
    if (!mesh)
        mesh = PrimitiveMeshes::Create(type);
    return mesh;
}

namespace
{
// "blendShapes": [{"name", "frames": [{"weight" (0..100, default 100), "deltaVertices", "deltaNormals"?}]}],
// one delta per vertex. Names are what faces look their shapes up by, so each must be given once.
bool ReadBlendShapes(const nlohmann::json& shapes, Mesh& mesh, std::string& error)
{
    // Adds each frame to the mesh as soon as it has been checked, so after a failure the mesh
    // keeps the frames read before it. The vertices must be set first, since the delta counts are
    // compared with them.
    if (!shapes.is_array())
    {
        error = "'blendShapes' must be a list";
        return false;
    }
    size_t n = static_cast<size_t>(mesh.VertexCount());
    for (size_t s = 0; s < shapes.size(); ++s)
    {
        const nlohmann::json& shape = shapes[s];
        std::string where = "blend shape " + std::to_string(s);
        if (!shape.is_object() || !shape.contains("name") || !shape["name"].is_string() ||
            shape["name"].get<std::string>().empty())
        {
            error = where + " needs a \"name\"";
            return false;
        }
        std::string name = shape["name"].get<std::string>();
        where = "blend shape '" + name + "'";
        // Finds repeats by asking the mesh, which already holds the shapes added earlier in this
        // loop.
        if (mesh.GetBlendShapeIndex(name) >= 0)
        {
            error = where + " is given twice";
            return false;
        }
        if (!shape.contains("frames") || !shape["frames"].is_array() || shape["frames"].empty())
        {
            error = where + " needs a list of \"frames\"";
            return false;
        }
        float previous = 0.0f;
        for (const nlohmann::json& frame : shape["frames"])
        {
            // A shape with one frame can leave the weight out. Two frames without weights fail,
            // because the second 100 does not rise above the first.
            float weight = 100.0f;
            if (frame.is_object() && frame.contains("weight"))
            {
                if (!frame["weight"].is_number())
                {
                    error = where + ": a frame's 'weight' must be a number";
                    return false;
                }
                weight = frame["weight"].get<float>();
            }
            // Weights 50 then 100 pass, 100 then 50 fail, and a first weight of 0 fails because
            // `previous` starts at 0. The negated form also refuses NaN, which compares false.
            if (!(weight > previous && weight <= 100.0f))
            {
                error = where + ": frame weights must rise within 0..100";
                return false;
            }
            previous = weight;
            std::vector<Vector3> deltas;
            std::vector<Vector3> normals;
            // A frame that is not an object skipped the weight check above and is refused here,
            // before anything looks inside it.
            if (!frame.is_object() || !frame.contains("deltaVertices") ||
                !ReadVectors(frame["deltaVertices"], 3, deltas))
            {
                error = where + ": 'deltaVertices' must be [x, y, z] triples";
                return false;
            }
            if (frame.contains("deltaNormals") && !ReadVectors(frame["deltaNormals"], 3, normals))
            {
                error = where + ": 'deltaNormals' must be [x, y, z] triples";
                return false;
            }
            // Without "deltaNormals" the normals stay empty and are passed on that way; an empty
            // "deltaNormals" list is an error on a mesh that has vertices.
            if (deltas.size() != n || (frame.contains("deltaNormals") && normals.size() != n))
            {
                error = where + " needs one delta per vertex (" + std::to_string(n) + ")";
                return false;
            }
            mesh.AddBlendShapeFrame(name, weight, std::move(deltas), std::move(normals));
        }
    }
    return true;
}
} // namespace

std::shared_ptr<Mesh> RenderAssets::MeshFromDescription(const nlohmann::json& d, const std::string& name,
                                                        std::string& error)
{
    // Fills a new mesh, so one left half filled by an error is simply dropped.
    auto mesh = std::make_shared<Mesh>(name);
    if (!FillMeshFromDescription(d, *mesh, error))
        return nullptr;
    return mesh;
}

// Writes into `target` step by step, so after a false return it may hold part of the new data.
// `error` must come in empty: the checks below take any text in it for a count mismatch already
// reported.
bool RenderAssets::FillMeshFromDescription(const nlohmann::json& d, Mesh& target, std::string& error)
{
    if (!d.is_object() || !d.contains("positions"))
    {
        error = "a mesh needs \"positions\"";
        return false;
    }
    Mesh* mesh = &target;
    std::vector<Vector3> positions;
    if (!ReadVectors(d["positions"], 3, positions))
    {
        error = "'positions' must be [x, y, z] triples";
        return false;
    }
    // Vertices go in first because the later counts, for normals, UVs, colours, bones and blend
    // shapes, are all measured against them.
    mesh->SetVertices(std::move(positions));
    size_t n = static_cast<size_t>(mesh->VertexCount());
    // Sets the message itself on a mismatch, so the callers below can tell a wrong count from a
    // wrong format.
    auto sized = [&](const char* key, size_t count)
    {
        if (count != n)
            error = std::string("'") + key + "' needs one entry per vertex";
        return count == n;
    };
    if (d.contains("normals"))
    {
        std::vector<Vector3> normals;
        if (!ReadVectors(d["normals"], 3, normals) || !sized("normals", normals.size()))
        {
            // Text already in `error` came from `sized` and says more than the format message, so
            // it is kept.
            error = error.empty() ? "'normals' must be [x, y, z] triples" : error;
            return false;
        }
        mesh->SetNormals(std::move(normals));
    }
    if (d.contains("uvs"))
    {
        std::vector<Vector2> uvs;
        if (!ReadVectors(d["uvs"], 2, uvs) || !sized("uvs", uvs.size()))
        {
            error = error.empty() ? "'uvs' must be [u, v] pairs" : error;
            return false;
        }
        mesh->SetUVs(0, uvs);
    }
    if (d.contains("colors"))
    {
        std::vector<Vector4> colors;
        if (!ReadVectors(d["colors"], 4, colors) || !sized("colors", colors.size()))
        {
            error = error.empty() ? "'colors' must be [r, g, b, a] lists" : error;
            return false;
        }
        std::vector<Color> converted;
        for (const Vector4& c : colors)
            converted.emplace_back(c.x, c.y, c.z, c.w);
        mesh->SetColors(std::move(converted));
    }
    std::vector<std::vector<int>> subMeshes;
    // "triangles" is short for a single sub-mesh, number 0, and wins when "subMeshes" is given
    // too. An empty "subMeshes" list is accepted and sets no triangles.
    if (d.contains("triangles"))
    {
        subMeshes.emplace_back();
        if (!ReadInts(d["triangles"], subMeshes.back()))
        {
            error = "'triangles' must be whole numbers";
            return false;
        }
    }
    else if (d.contains("subMeshes") && d["subMeshes"].is_array())
    {
        for (const auto& s : d["subMeshes"])
        {
            subMeshes.emplace_back();
            if (!s.is_object() || !s.contains("triangles") || !ReadInts(s["triangles"], subMeshes.back()))
            {
                error = "each sub-mesh has a \"triangles\" list";
                return false;
            }
        }
    }
    else
    {
        error = "a mesh needs \"triangles\" or \"subMeshes\"";
        return false;
    }
    // The list position is the sub-mesh number. A list SetTriangles turns down ends the load with
    // that number in the message.
    for (size_t i = 0; i < subMeshes.size(); ++i)
        if (!mesh->SetTriangles(subMeshes[i], static_cast<int>(i)))
        {
            error = "sub-mesh " + std::to_string(i) + " has bad indices";
            return false;
        }
    // Has to wait for the triangles, since normals are worked out from the faces.
    if (!d.contains("normals"))
        mesh->RecalculateNormals();
    if (d.contains("blendShapes") && !ReadBlendShapes(d["blendShapes"], *mesh, error))
        return false;
    if (d.contains("bones") && !ReadRigidSkin(d, *mesh, error))
        return false;
    mesh->RecalculateBounds();
    return true;
}

std::shared_ptr<Mesh> RenderAssets::LoadMesh(const std::string& path)
{
    if (auto it = _meshes.find(path); it != _meshes.end())
        return it->second;
    std::string error;
    std::shared_ptr<Mesh> mesh;
    try
    {
        mesh = MeshFromDescription(_assets.LoadJson(path), path, error);
    }
    catch (const SerializationError& e)
    {
        error = e.what();
    }
    if (!mesh)
        Log::Error("[RenderAssets] mesh '{}' cannot be loaded: {}", path, error);
    // A failed load is stored as null, so the error is logged once and later calls return null
    // from the map. Callers must expect null, as no replacement mesh is given.
    _meshes[path] = mesh;
    return mesh;
}

std::shared_ptr<Texture2D> RenderAssets::BuiltinTexture(const std::string& name)
{
    // "bump" is a flat normal map: unpacked with 2c - 1, (0.5, 0.5, 1) points straight along +Z.
    static const std::map<std::string, Color> builtins{{"white", Color(1, 1, 1, 1)},
                                                       {"black", Color(0, 0, 0, 1)},
                                                       {"grey", Color(0.5f, 0.5f, 0.5f, 1)},
                                                       {"bump", Color(0.5f, 0.5f, 1.0f, 1)},
                                                       {"red", Color(1, 0, 0, 1)}};
    auto found = builtins.find(name);
    if (found == builtins.end())
        return nullptr;
    // The prefix keeps a built-in "white" apart from a file loaded under the path "white", as both
    // kinds share this map.
    auto& texture = _textures["builtin:" + name];
    if (!texture)
    {
        texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false, name);
        // One entry for each of the 4 x 4 texels.
        std::vector<Color> pixels(16, found->second);
        texture->SetPixels(pixels);
        texture->Apply(false);
    }
    return texture;
}

// Returns a bare pointer that the caller does not own; the entry in _textures keeps the texture
// alive.
Texture2D* RenderAssets::BuiltinTexture(int nameId)
{
    if (nameId < 0)
        return nullptr;
    auto it = _builtinsById.find(nameId);
    // The answer is stored even when it is null, so the id is turned into a name and looked up
    // just once, whether or not it names a built-in.
    if (it == _builtinsById.end())
        it = _builtinsById.emplace(nameId, BuiltinTexture(Shader::IDToName(nameId)).get()).first;
    return it->second;
}

std::shared_ptr<Texture2D> RenderAssets::LoadTexture(const std::string& path)
{
    if (auto it = _textures.find(path); it != _textures.end())
        return it->second;
    std::shared_ptr<Texture2D> texture;
    // The extension is added here, so paths are given without ".png".
    auto bytes = _assets.ReadBytes(path, ".png");
    if (!bytes)
        Log::Error("[RenderAssets] texture '{}' not found", path);
    else
    {
        std::string error;
        texture = Texture2D::FromImage(*bytes, error, path);
        if (!texture)
            Log::Error("[RenderAssets] texture '{}' cannot be decoded: {}", path, error);
    }
    // Null is stored for a missing or undecodable file as well, which keeps a material that names
    // it from reading and logging it again.
    _textures[path] = texture;
    return texture;
}

std::shared_ptr<ComputeShader> RenderAssets::LoadComputeShader(const std::string& name)
{
    if (auto it = _computeShaders.find(name); it != _computeShaders.end())
        return it->second;
    std::shared_ptr<ComputeShader> shader;
    // ReadShaderSource splits the extension off again, so "sim/blur" is read as "shaders/sim/blur"
    // with ".comp". Further files the source asks for come through the same reader.
    if (auto source = ReadShaderSource(name + ".comp"))
        shader = ComputeShader::FromSource(name, *source,
                                           [this](const std::string& path) { return ReadShaderSource(path); });
    else
        Log::Error("[RenderAssets] compute shader '{}' not found", name);
    // Stored whatever the outcome; a missing source leaves null here, and later calls return it
    // without another log line.
    _computeShaders[name] = shader;
    return shader;
}

} // namespace Engine

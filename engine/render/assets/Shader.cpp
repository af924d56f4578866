/*
 * Turns shader descriptions and GLSL text into passes, and compiles a pass for a keyword
 * combination when it is first requested. FromDescription() reads the JSON and the source files it
 * names, with no context needed; includes are expanded only when GetProgram() preprocesses a pass.
 * Programs are looked up in two layers: one keyed by keyword-set ids, and behind it one keyed by
 * the sorted keyword names, which owns the programs and remembers failures. Property names go
 * through one locked table, shared by all shaders, that gives each name a small integer id.
 */
#include "engine/render/assets/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/assets/ShaderKeywordSet.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/serialization/JsonInteger.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>

namespace Engine
{

namespace
{
// Hashes a name as a string or a view alike, so a lookup by view makes no string.
struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Names[id] is the name and Ids is the inverse; both change together under Mutex. Entries are
// never removed, so an id stays valid for the whole run.
struct PropertyTable
{
    std::mutex Mutex;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> Ids;
    std::vector<std::string> Names;
};

PropertyTable& Table()
{
    // Built on the first call, so static initialisers in other files may already ask for ids.
    static PropertyTable table;
    return table;
}

// The space after each name keeps different lists apart: {"AB"} gives "AB " and {"A", "B"} gives
// "A B ". Order matters here, so GetProgram() sorts the list first.
std::string KeywordKey(const std::vector<std::string>& keywords)
{
    std::string key;
    for (const std::string& k : keywords)
    {
        key += k;
        key += ' ';
    }
    return key;
}

// Appends the source to `out` line by line, replacing each #include with the text of its file,
// recursively. This runs before any GLSL preprocessing, so an #include inside an #ifdef is pasted
// whatever the condition. On failure it stops, and `out` keeps what was written so far. The whole
// recursion shares `included` and `out`, while `depth` counts the nesting from 0.
bool ExpandIncludes(const std::string& source, const ShaderSourceLoader& loader, std::set<std::string>& included,
                    std::string& out, std::string* error, int depth)
{
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line))
    {
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 8, "#include") == 0)
        {
            size_t open = line.find('"', first);
            size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
            if (close == std::string::npos || depth > 16 || !loader)
            {
                if (error != nullptr)
                    *error = "bad #include line: " + line;
                return false;
            }
            std::string path = line.substr(open + 1, close - open - 1);
            // A path is pasted once per stage source. Recording it before it is loaded also ends
            // cycles: if B includes C and C includes B, the second B is skipped.
            if (!included.insert(path).second)
                continue;
            std::optional<std::string> text = loader(path);
            if (!text)
            {
                if (error != nullptr)
                    *error = "missing include '" + path + "'";
                return false;
            }
            if (!ExpandIncludes(*text, loader, included, out, error, depth + 1))
                return false;
            continue;
        }
        // GLSL wants #version ahead of everything else and PreprocessGlsl() writes its own, so the
        // ones in the sources are dropped.
        if (first != std::string::npos && line.compare(first, 8, "#version") == 0)
            continue;
        out += line;
        out += '\n';
    }
    return true;
}

// Accepts a number, a boolean, a name known to `parse`, or a material property in brackets. With
// the default zTest, "LessEqual" gives a fixed 4, while "[_ZTest]" gives the id of _ZTest with 4
// as its fallback. A null `parse` allows no names. A bad value sets `error` and returns the
// fallback, so the caller can read on and check `error` once at the end.
StateValue ReadStateValue(const nlohmann::json& j, float fallback, std::optional<float> (*parse)(const std::string&),
                          const std::string& field, std::string& error)
{
    if (j.is_number())
        return StateValue::Fixed(j.get<float>());
    if (j.is_boolean())
        return StateValue::Fixed(j.get<bool>() ? 1.0f : 0.0f);
    if (j.is_string())
    {
        std::string text = j.get<std::string>();
        if (text.size() > 2 && text.front() == '[' && text.back() == ']')
            return {fallback, Shader::PropertyToID(text.substr(1, text.size() - 2))};
        if (parse != nullptr)
            if (auto value = parse(text))
                return StateValue::Fixed(*value);
    }
    error = "bad value for '" + field + "'";
    return StateValue::Fixed(fallback);
}

// Wraps an enum parser as a plain function returning a float, the form ReadStateValue() takes:
// "OneMinusSrcAlpha" becomes 10.
template <typename E, std::optional<E> (*Parse)(const std::string&)> std::optional<float> AsFloat(const std::string& s)
{
    auto v = Parse(s);
    return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
}

std::optional<float> ParseBool(const std::string& s)
{
    if (s == "On" || s == "true")
        return 1.0f;
    if (s == "Off" || s == "false")
        return 0.0f;
    return std::nullopt;
}

// Reads only the keys that are present and leaves the others at RenderState's defaults. `error`
// must be empty on entry, since the result is simply whether it still is; with several bad values
// the last message wins.
bool ReadRenderState(const nlohmann::json& pass, RenderState& state, std::string& error)
{
    auto read = [&](const char* key, StateValue& target, std::optional<float> (*parse)(const std::string&))
    {
        if (auto it = pass.find(key); it != pass.end())
            target = ReadStateValue(*it, target.Value, parse, key, error);
    };
    read("cull", state.Cull, &AsFloat<CullMode, ParseCullMode>);
    read("zWrite", state.ZWrite, &ParseBool);
    read("zTest", state.ZTest, &AsFloat<CompareFunction, ParseCompareFunction>);
    read("colorMask", state.ColorMask, nullptr);
    if (auto it = pass.find("blend"); it != pass.end())
    {
        const nlohmann::json& blend = *it;
        if (blend.is_string() && blend.get<std::string>() == "Off")
            state.Blend = false;
        else if (blend.is_array() && (blend.size() == 2 || blend.size() == 4))
        {
            state.Blend = true;
            auto parse = &AsFloat<BlendMode, ParseBlendMode>;
            state.SrcBlend = ReadStateValue(blend[0], state.SrcBlend.Value, parse, "blend", error);
            state.DstBlend = ReadStateValue(blend[1], state.DstBlend.Value, parse, "blend", error);
            // Two factors serve alpha as well, material bindings included: ["SrcAlpha",
            // "OneMinusSrcAlpha"] sets 5 and 10 for both colour and alpha. With four, the last two
            // are alpha's own, falling back to One and Zero.
            state.SrcBlendAlpha =
                blend.size() == 4 ? ReadStateValue(blend[2], 1.0f, parse, "blend", error) : state.SrcBlend;
            state.DstBlendAlpha =
                blend.size() == 4 ? ReadStateValue(blend[3], 0.0f, parse, "blend", error) : state.DstBlend;
        }
        else
            error = "'blend' is \"Off\" or a list of 2 or 4 factors";
    }
    if (auto it = pass.find("offset"); it != pass.end())
    {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        {
            state.OffsetFactor = (*it)[0].get<float>();
            state.OffsetUnits = (*it)[1].get<float>();
        }
        else
            error = "'offset' is [factor, units]";
    }
    if (auto it = pass.find("stencil"); it != pass.end())
    {
        if (!it->is_object())
        {
            error = "'stencil' is an object";
            return false;
        }
        // The key's presence turns the stencil on; an empty object keeps the defaults, which
        // always pass and change nothing.
        state.Stencil = true;
        const nlohmann::json& s = *it;
        auto readS = [&](const char* key, StateValue& target, std::optional<float> (*parse)(const std::string&))
        {
            if (auto f = s.find(key); f != s.end())
                target = ReadStateValue(*f, target.Value, parse, std::string("stencil.") + key, error);
        };
        readS("ref", state.StencilRef, nullptr);
        readS("readMask", state.StencilReadMask, nullptr);
        readS("writeMask", state.StencilWriteMask, nullptr);
        readS("comp", state.StencilComp, &AsFloat<CompareFunction, ParseCompareFunction>);
        readS("pass", state.StencilPass, &AsFloat<StencilOp, ParseStencilOp>);
        readS("fail", state.StencilFail, &AsFloat<StencilOp, ParseStencilOp>);
        readS("zFail", state.StencilZFail, &AsFloat<StencilOp, ParseStencilOp>);
    }
    return error.empty();
}

bool ReadProperty(const std::string& name, const nlohmann::json& j, ShaderProperty& property, std::string& error)
{
    property.Name = name;
    property.Id = Shader::PropertyToID(name);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    {
        error = "property '" + name + "' needs a \"type\"";
        return false;
    }
    std::string type = j["type"].get<std::string>();
    const nlohmann::json value = j.value("value", nlohmann::json());
    // Writes up to n numbers over a filled vector; missing or non-numeric entries keep the fill.
    // [1, 0.5] becomes (1, 0.5, 0, 0) for a Vector and (1, 0.5, 1, 1) for a Color, so a colour
    // given without alpha is opaque.
    auto floats = [&](size_t n, float fill)
    {
        Vector4 v(fill);
        if (value.is_array())
            for (size_t i = 0; i < std::min<size_t>(n, value.size()); ++i)
                if (value[i].is_number())
                    v[static_cast<int>(i)] = value[i].get<float>();
        return v;
    };
    if (type == "Float" || type == "Range")
    {
        property.Type = ShaderPropertyType::Float;
        property.Default = value.is_number() ? value.get<float>() : 0.0f;
    }
    else if (type == "Int")
    {
        property.Type = ShaderPropertyType::Int;
        property.Default = 0;
        if (value.is_number())
        {
            std::string reason;
            // A number that cannot be read as an int rejects the property, and with it the shader;
            // a value that is no number at all leaves the default 0.
            std::optional<int> read = JsonInteger::Read<int>(value, reason);
            if (!read)
            {
                error = "property '" + name + "': " + reason;
                return false;
            }
            property.Default = *read;
        }
    }
    else if (type == "Vector")
    {
        property.Type = ShaderPropertyType::Vector;
        property.Default = floats(4, 0.0f);
    }
    else if (type == "Color")
    {
        property.Type = ShaderPropertyType::Color;
        Vector4 c = floats(4, 1.0f);
        property.Default = c;
    }
    else if (type == "Matrix")
    {
        property.Type = ShaderPropertyType::Matrix;
        property.Default = Matrix4x4(1.0f);
    }
    else if (type == "Texture")
    {
        property.Type = ShaderPropertyType::Texture;
        property.Default = std::shared_ptr<Texture>();
        // Without a name the property uses "white". The id is resolved here so that a built-in can
        // later be found without handling strings.
        property.DefaultTexture = value.is_string() ? value.get<std::string>() : "white";
        property.DefaultTextureId = Shader::PropertyToID(property.DefaultTexture);
    }
    else
    {
        error = "property '" + name + "' has unknown type '" + type + "'";
        return false;
    }
    return true;
}
} // namespace

Shader::Shader(std::string name) : Object(std::move(name)) {}

Shader::~Shader() = default;

// Gives a new name the next free number: the first name gets 0, the second 1, and asking again
// returns the same id. Lookup and insert share one lock, so two threads cannot give one name two
// ids.
int Shader::PropertyToID(std::string_view name)
{
    PropertyTable& table = Table();
    std::lock_guard lock(table.Mutex);
    auto it = table.Ids.find(name);
    if (it != table.Ids.end())
        return it->second;
    std::string key(name);
    int id = static_cast<int>(table.Names.size());
    table.Names.push_back(key);
    table.Ids.emplace(std::move(key), id);
    return id;
}

std::string Shader::IDToName(int id)
{
    PropertyTable& table = Table();
    std::lock_guard lock(table.Mutex);
    if (id < 0 || static_cast<size_t>(id) >= table.Names.size())
        return {};
    // The copy is made while the lock is held, since a new name may reallocate Names.
    return table.Names[static_cast<size_t>(id)];
}

std::shared_ptr<Shader> Shader::FromDescription(const std::string& name, const nlohmann::json& description,
                                                const ShaderSourceLoader& loader, std::string& error)
{
    if (!description.is_object())
    {
        error = "a shader description is an object";
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(name);
    // Kept because includes are read when a program is built, so whatever the loader refers to
    // must outlive the shader.
    shader->_loader = loader;
    shader->_renderQueue = description.value("renderQueue", QueueGeometry);
    if (auto it = description.find("keywords"); it != description.end())
    {
        if (!it->is_array())
        {
            error = "'keywords' is a list of names";
            return nullptr;
        }
        for (const auto& k : *it)
            if (k.is_string())
                shader->_keywords.push_back(k.get<std::string>());
    }
    if (auto it = description.find("properties"); it != description.end())
    {
        if (!it->is_object())
        {
            error = "'properties' is an object of name: {type, value}";
            return nullptr;
        }
        for (auto p = it->begin(); p != it->end(); ++p)
        {
            ShaderProperty property;
            if (!ReadProperty(p.key(), p.value(), property, error))
                return nullptr;
            shader->_properties.push_back(std::move(property));
        }
    }
    auto passes = description.find("passes");
    if (passes == description.end() || !passes->is_array() || passes->empty())
    {
        error = "a shader needs a non-empty \"passes\" list";
        return nullptr;
    }
    for (const auto& p : *passes)
    {
        if (!p.is_object() || !p.contains("vertex") || !p.contains("fragment") || !p["vertex"].is_string() ||
            !p["fragment"].is_string())
        {
            error = "each pass names its \"vertex\" and \"fragment\" files";
            return nullptr;
        }
        ShaderPass pass;
        // The pass is added at the end of the loop, so the current size is its index: an unnamed
        // second pass becomes "Pass1".
        pass.Name = p.value("name", std::string("Pass") + std::to_string(shader->_passes.size()));
        pass.LightMode = p.value("lightMode", std::string("Forward"));
        if (!ReadRenderState(p, pass.State, error))
        {
            error = "pass '" + pass.Name + "': " + error;
            return nullptr;
        }
        for (auto [file, target] : {std::pair{p["vertex"].get<std::string>(), &pass.VertexSource},
                                    std::pair{p["fragment"].get<std::string>(), &pass.FragmentSource}})
        {
            // Both stage files are read now, so a missing one fails the load; a missing include
            // shows up only when the pass is compiled.
            std::optional<std::string> text = loader ? loader(file) : std::nullopt;
            if (!text)
            {
                error = "missing shader file '" + file + "'";
                return nullptr;
            }
            *target = std::move(*text);
        }
        shader->_passes.push_back(std::move(pass));
    }
    return shader;
}

std::shared_ptr<Shader> Shader::FromSource(const std::string& name, const std::string& vertexSource,
                                           const std::string& fragmentSource, const RenderState& state,
                                           std::vector<std::string> keywords, const ShaderSourceLoader& loader)
{
    auto shader = std::make_shared<Shader>(name);
    shader->_loader = loader;
    shader->_keywords = std::move(keywords);
    ShaderPass pass;
    pass.Name = "Forward";
    pass.State = state;
    pass.VertexSource = vertexSource;
    pass.FragmentSource = fragmentSource;
    shader->_passes.push_back(std::move(pass));
    return shader;
}

int Shader::FindPass(std::string_view nameOrLightMode) const
{
    // The first pass that matches by either name or light mode wins, so the order of passes
    // decides between several.
    for (size_t i = 0; i < _passes.size(); ++i)
        if (_passes[i].Name == nameOrLightMode || _passes[i].LightMode == nameOrLightMode)
            return static_cast<int>(i);
    return -1;
}

const ShaderProperty* Shader::FindProperty(int id) const
{
    for (const ShaderProperty& p : _properties)
        if (p.Id == id)
            return &p;
    return nullptr;
}

bool Shader::DeclaresKeyword(std::string_view keyword) const
{
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

// The stage define lets one file serve both stages behind #ifdef. An include error is logged, but
// the text expanded so far is still returned and goes on to the build.
std::string Shader::Preprocess(const std::string& source, const std::vector<std::string>& defines, bool vertex) const
{
    std::vector<std::string> all = defines;
    all.emplace_back(vertex ? "SHADER_STAGE_VERTEX" : "SHADER_STAGE_FRAGMENT");
    std::string error;
    std::string text = PreprocessGlsl(source, all, _loader, &error);
    if (!error.empty())
        Log::Error("[Shader] '{}': {}", GetName(), error);
    return text;
}

ShaderProgram* Shader::GetProgram(int pass, const std::vector<std::string>& enabledKeywords)
{
    if (pass < 0 || pass >= PassCount() || !GraphicsDevice::HasContext())
        return nullptr;
    // Keywords the shader does not declare are dropped, so materials that differ only in those
    // share a program. INSTANCING_ON and DRAW_GROUP_ON pass undeclared, as the other overload adds
    // them itself.
    std::vector<std::string> used;
    for (const std::string& k : enabledKeywords)
        if (k == "INSTANCING_ON" || k == "DRAW_GROUP_ON" || DeclaresKeyword(k))
            used.push_back(k);
    // Sorting and removing duplicates makes {"B", "A", "B"} and {"A", "B"} the same key, "A B ",
    // and so the same program.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    auto key = std::make_pair(pass, KeywordKey(used));
    if (auto it = _programs.find(key); it != _programs.end())
        return it->second.get();
    if (_failed.count(key) != 0)
        return nullptr;
    const ShaderPass& p = _passes[static_cast<size_t>(pass)];
    std::string error;
    auto program =
        ShaderProgram::Build(Preprocess(p.VertexSource, used, true), Preprocess(p.FragmentSource, used, false), error);
    if (!program)
    {
        Log::Error("[Shader] '{}' pass '{}' [{}] does not compile: {}", GetName(), p.Name, key.second, error);
        // Remembered so that a broken variant is compiled and logged once, not on every request.
        _failed[key] = true;
        return nullptr;
    }
    ShaderProgram* raw = program.get();
    _programs.emplace(key, std::move(program));
    return raw;
}

size_t Shader::VariantKeyHash::operator()(const VariantKey& k) const
{
    // Packs both set ids into 64 bits; the casts through uint32_t stop a negative id from
    // spreading its sign bits over the other half. The two flags add 0 to 3, below the step of 4
    // per pass, so pass 1 instanced adds 5.
    uint64_t sets = (static_cast<uint64_t>(static_cast<uint32_t>(k.MaterialKeywordSet)) << 32) |
                    static_cast<uint32_t>(k.GlobalKeywordSet);
    return std::hash<uint64_t>()(sets * 31u + static_cast<uint64_t>(k.Pass) * 4u + (k.Instanced ? 1u : 0u) +
                                 (k.DrawGroup ? 2u : 0u));
}

ShaderProgram* Shader::GetProgram(int pass, int materialKeywordSet, int globalKeywordSet, bool instanced,
                                  bool drawGroup)
{
    // Without a context nothing is learnt: the variant is looked up again once there is one.
    if (pass < 0 || pass >= PassCount() || !GraphicsDevice::HasContext())
        return nullptr;
    VariantKey key{pass, materialKeywordSet, globalKeywordSet, instanced, drawGroup};
    if (auto it = _variants.find(key); it != _variants.end())
        return it->second;
    std::vector<std::string> keywords = ShaderKeywordSet::Keywords(materialKeywordSet);
    for (std::string& k : ShaderKeywordSet::Keywords(globalKeywordSet))
        keywords.push_back(std::move(k));
    if (instanced)
        keywords.emplace_back("INSTANCING_ON");
    if (drawGroup)
        keywords.emplace_back("DRAW_GROUP_ON");
    ShaderProgram* program = GetProgram(pass, keywords);
    // Null is stored too, so a failed variant costs one lookup from then on and builds no keyword
    // list.
    _variants.emplace(key, program);
    return program;
}

bool Shader::WarmUp()
{
    bool ok = true;
    // The call stands left of && so that later passes are still compiled after one has failed.
    for (int i = 0; i < PassCount(); ++i)
        ok = GetProgram(i, {}) != nullptr && ok;
    return ok;
}

// Builds the text handed to the compiler: the version line first, then one "#define NAME 1" per
// keyword ahead of the body so that its #if and #ifdef lines see them, then default precisions and
// the expanded source.
std::string PreprocessGlsl(const std::string& source, const std::vector<std::string>& defines,
                           const ShaderSourceLoader& loader, std::string* error)
{
    std::string out = "#version 320 es\n";
    for (const std::string& d : defines)
        out += "#define " + d + " 1\n";
    out +=
        "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DArray;\n";
    // Restarts the numbering so that compiler messages count lines of the expanded body without
    // this header; lines pasted from includes are counted as well.
    out += "#line 1\n";
    std::set<std::string> included;
    std::string body;
    if (!ExpandIncludes(source, loader, included, body, error, 0))
        return out + body;
    return out + body;
}

} // namespace Engine

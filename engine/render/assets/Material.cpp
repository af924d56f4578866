/*
 * Holds a shader together with the values, keywords, disabled passes and queue that override it.
 * Scalar and vector reads look in the material's own sheet first, then at the shader's declared
 * default, then give zero; a null shader is accepted throughout. Overloads taking a name turn it
 * into an id and forward to the id version. Each keyword edit ends in KeywordsChanged, which keeps
 * _keywordSet in step with _keywords.
 */
#include "engine/render/assets/Material.h"

#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/ShaderKeywordSet.h"
#include "engine/render/assets/Texture.h"

#include <algorithm>

namespace Engine
{

namespace
{
// The id of the vector that goes with a texture: "_MainTex" gives the id of "_MainTex_ST".
int StId(std::string_view textureName)
{
    return Shader::PropertyToID(std::string(textureName) + "_ST");
}
} // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Object(std::move(name)), _shader(std::move(shader))
{
}

// The pass bakes are left out, so the copy starts with none. Textures and buffers among the values
// are held by shared_ptr.
Material::Material(const Material& source)
    : Object(source.GetName()), _shader(source._shader), _values(source._values), _keywords(source._keywords),
      _keywordSet(source._keywordSet), _disabledPasses(source._disabledPasses), _renderQueue(source._renderQueue),
      _enableInstancing(source._enableInstancing)
{
}

Material::~Material() = default;

void Material::SetShader(std::shared_ptr<Shader> shader)
{
    _shader = std::move(shader);
}

bool Material::HasProperty(int id) const
{
    return _values.Has(id) || (_shader && _shader->HasProperty(id));
}

bool Material::HasProperty(std::string_view name) const
{
    return HasProperty(Shader::PropertyToID(name));
}

bool Material::HasVector(int id) const
{
    // The shader's declaration decides when there is one, whatever value is set here. Only an
    // undeclared property is judged by the type of the stored value.
    if (_shader)
        if (const ShaderProperty* p = _shader->FindProperty(id))
            return p->Type == ShaderPropertyType::Color || p->Type == ShaderPropertyType::Vector;
    const PropertyValue* v = _values.Find(id);
    return v != nullptr && std::holds_alternative<Vector4>(*v);
}

void Material::SetFloat(std::string_view name, float value)
{
    SetFloat(Shader::PropertyToID(name), value);
}
void Material::SetInt(std::string_view name, int value)
{
    SetInt(Shader::PropertyToID(name), value);
}
void Material::SetVector(std::string_view name, const Vector4& value)
{
    SetVector(Shader::PropertyToID(name), value);
}
void Material::SetColor(std::string_view name, const Color& value)
{
    SetColor(Shader::PropertyToID(name), value);
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    SetTexture(Shader::PropertyToID(name), std::move(texture));
}

float Material::GetFloat(int id) const
{
    // A value set on the material ends the search, so the shader's default is then not looked at.
    if (_values.Has(id))
        return _values.GetFloat(id);
    if (_shader)
        if (const ShaderProperty* p = _shader->FindProperty(id))
        {
            if (const float* f = std::get_if<float>(&p->Default))
                return *f;
            if (const int* i = std::get_if<int>(&p->Default))
                return static_cast<float>(*i);
        }
    return 0.0f;
}

int Material::GetInt(int id) const
{
    // Goes through GetFloat, so a fraction is cut toward zero: a declared default of 2.9 reads as
    // 2.
    return static_cast<int>(GetFloat(id));
}

Vector4 Material::GetVector(int id) const
{
    if (_values.Has(id))
        return _values.GetVector(id);
    // Only a default stored as a Vector4 counts; a property declared with another type reads as
    // zero.
    if (_shader)
        if (const ShaderProperty* p = _shader->FindProperty(id))
            if (const Vector4* v = std::get_if<Vector4>(&p->Default))
                return *v;
    return Vector4(0.0f);
}

Color Material::GetColor(int id) const
{
    Vector4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

Matrix4x4 Material::GetMatrix(int id) const
{
    // Matrices, like textures and buffers below, come from the material's own sheet alone, with no
    // look at the shader's declaration.
    return _values.GetMatrix(id);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const
{
    return _values.GetTexture(id);
}

std::shared_ptr<GraphicsBuffer> Material::GetBuffer(int id) const
{
    return _values.GetBuffer(id);
}

float Material::GetFloat(std::string_view name) const
{
    return GetFloat(Shader::PropertyToID(name));
}

Color Material::GetColor(std::string_view name) const
{
    return GetColor(Shader::PropertyToID(name));
}

void Material::SetTextureScale(std::string_view textureName, const Vector2& scale)
{
    // Scale and offset share one vector, so the current one is read first to keep the other half.
    // From the unset (1, 1, 0, 0), scale (2, 3) stores (2, 3, 0, 0), and offset (0.5, 0) then
    // stores (2, 3, 0.5, 0).
    Vector4 st = _values.GetVector(StId(textureName), Vector4(1, 1, 0, 0));
    _values.SetVector(StId(textureName), Vector4(scale.x, scale.y, st.z, st.w));
}

void Material::SetTextureOffset(std::string_view textureName, const Vector2& offset)
{
    Vector4 st = _values.GetVector(StId(textureName), Vector4(1, 1, 0, 0));
    _values.SetVector(StId(textureName), Vector4(st.x, st.y, offset.x, offset.y));
}

Vector2 Material::GetTextureScale(std::string_view textureName) const
{
    // Without a stored vector the scale is (1, 1), even if the shader declares another default for
    // it.
    Vector4 st = _values.GetVector(StId(textureName), Vector4(1, 1, 0, 0));
    return {st.x, st.y};
}

Vector2 Material::GetTextureOffset(std::string_view textureName) const
{
    Vector4 st = _values.GetVector(StId(textureName), Vector4(1, 1, 0, 0));
    return {st.z, st.w};
}

void Material::EnableKeyword(std::string_view keyword)
{
    // Keeps each keyword in the list once, which also spares working out the set id again when
    // nothing changes.
    if (IsKeywordEnabled(keyword))
        return;
    _keywords.emplace_back(keyword);
    KeywordsChanged();
}

void Material::DisableKeyword(std::string_view keyword)
{
    // erase returns how many entries it removed, so disabling a keyword that is not enabled leaves
    // the set id alone.
    if (std::erase(_keywords, std::string(keyword)) != 0)
        KeywordsChanged();
}

void Material::SetKeyword(std::string_view keyword, bool enabled)
{
    if (enabled)
        EnableKeyword(keyword);
    else
        DisableKeyword(keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

void Material::SetShaderKeywords(std::vector<std::string> keywords)
{
    _keywords.clear();
    // The check runs against the list being rebuilt, so duplicates are dropped and the first
    // position wins: A, B, A becomes A, B.
    for (std::string& k : keywords)
        if (!IsKeywordEnabled(k))
            _keywords.push_back(std::move(k));
    KeywordsChanged();
}

void Material::KeywordsChanged()
{
    // Has to run after any edit of _keywords, or the renderer would look up the variant of the old
    // set.
    _keywordSet = ShaderKeywordSet::Id(_keywords);
}

int Material::RenderQueue() const
{
    // Zero is a real override; only a negative value falls through to the shader's queue, or to
    // QueueGeometry without a shader.
    if (_renderQueue >= 0)
        return _renderQueue;
    return _shader ? _shader->RenderQueue() : Shader::QueueGeometry;
}

int Material::PassCount() const
{
    return _shader ? _shader->PassCount() : 0;
}

void Material::SetShaderPassEnabled(std::string_view lightMode, bool enabled)
{
    // Removing the tag first keeps it listed at most once, however often the pass is disabled.
    std::erase(_disabledPasses, std::string(lightMode));
    if (!enabled)
        _disabledPasses.emplace_back(lightMode);
}

bool Material::GetShaderPassEnabled(std::string_view lightMode) const
{
    // The list holds disabled tags only, so a tag that was never mentioned, or that no pass has,
    // reads as enabled.
    return std::find(_disabledPasses.begin(), _disabledPasses.end(), lightMode) == _disabledPasses.end();
}

// Replaces all values instead of merging them. The shader, name, disabled passes and instancing
// flag stay this material's own.
void Material::CopyPropertiesFrom(const Material& other)
{
    _values = other._values;
    _keywords = other._keywords;
    // Copied together with the list it was made from, so the id needs no recomputing.
    _keywordSet = other._keywordSet;
    _renderQueue = other._renderQueue;
}

} // namespace Engine

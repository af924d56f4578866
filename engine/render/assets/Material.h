#pragma once
// A shader with property values and enabled keywords: what a renderer draws with. Values are
// set by property id (Shader::PropertyToID) or name; reads fall back to the shader's declared
// defaults. Copies (Material(const Material&)) are independent. Material assets live in
// content/materials/*.json and are shared through RenderAssets; renderers make instances on
// demand. Main thread only.

#include "engine/core/Object.h"
#include "engine/render/assets/PropertySheet.h"
#include "engine/render/assets/RenderState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Shader;
class ShaderProgram;
class Texture;
class GraphicsBuffer;

// What the renderer baked from one shader pass of a material: the program of its plain variant and
// its render state (blend, depth, stencil, cull, colour mask) with the material's floats read, so
// draws apply it instead of resolving it. It holds while the key matches: the material's values
// stamp, shader and keyword sets, and the camera and global stamps only when the state reads a
// value the material does not set. Kept by the material, filled by the RenderContext; main thread.
struct MaterialPassBake
{
    uint64_t ValuesStamp = 0;
    int ShaderId = 0; // instance id: a new shader at the same address is another shader
    int KeywordSet = -1;
    int GlobalKeywordSet = -1;
    bool ReadsOutside = false;
    uint64_t CameraStamp = 0;
    uint64_t GlobalStamp = 0;
    bool Valid = false;
    ShaderProgram* Program = nullptr; // null until a plain draw asked for it
    ResolvedRenderState State;
};

class Material : public Object
{
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = "Material");
    // Copies shader, values, keywords and queue.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    // Declared by the shader or set on this material.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const;
    // True for colour and vector properties (four components).
    bool HasVector(int id) const;

    void SetFloat(int id, float value) { _values.SetFloat(id, value); }
    void SetInt(int id, int value) { _values.SetInt(id, value); }
    void SetVector(int id, const Vector4& value) { _values.SetVector(id, value); }
    void SetColor(int id, const Color& value) { _values.SetColor(id, value); }
    void SetMatrix(int id, const Matrix4x4& value) { _values.SetMatrix(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { _values.SetTexture(id, std::move(texture)); }
    void SetBuffer(int id, std::shared_ptr<GraphicsBuffer> buffer) { _values.SetBuffer(id, std::move(buffer)); }
    void SetFloatArray(int id, std::vector<float> values) { _values.SetFloatArray(id, std::move(values)); }
    void SetVectorArray(int id, std::vector<Vector4> values) { _values.SetVectorArray(id, std::move(values)); }
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetColor(std::string_view name, const Color& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

    float GetFloat(int id) const;
    int GetInt(int id) const;
    Vector4 GetVector(int id) const;
    Color GetColor(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<GraphicsBuffer> GetBuffer(int id) const;
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;

    // Tiling (xy) and offset (zw) of a texture, kept in the "<name>_ST" vector.
    void SetTextureScale(std::string_view textureName, const Vector2& scale);
    void SetTextureOffset(std::string_view textureName, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view textureName) const;
    Vector2 GetTextureOffset(std::string_view textureName) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // In the order they were enabled.
    const std::vector<std::string>& ShaderKeywords() const { return _keywords; }
    void SetShaderKeywords(std::vector<std::string> keywords);
    // The ShaderKeywordSet id of the enabled keywords (the renderer's variant lookup key).
    int KeywordSetId() const { return _keywordSet; }

    // -1 (the default) uses the shader's queue.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    bool EnableInstancing() const { return _enableInstancing; }
    void SetEnableInstancing(bool enabled) { _enableInstancing = enabled; }

    int PassCount() const;
    // Passes with that LightMode tag are skipped when disabled.
    void SetShaderPassEnabled(std::string_view lightMode, bool enabled);
    bool GetShaderPassEnabled(std::string_view lightMode) const;

    void CopyPropertiesFrom(const Material& other);
    const PropertySheet& Values() const { return _values; }
    PropertySheet& MutableValues() { return _values; }
    // The renderer's bakes, one per shader pass (a cache: copies start without them).
    std::vector<MaterialPassBake>& PassBakes() const { return _passBakes; }

private:
    void KeywordsChanged();

    std::shared_ptr<Shader> _shader;
    PropertySheet _values;
    std::vector<std::string> _keywords;
    int _keywordSet = 0; // ShaderKeywordSet id of _keywords
    std::vector<std::string> _disabledPasses;
    int _renderQueue = -1;
    bool _enableInstancing = false;
    mutable std::vector<MaterialPassBake> _passBakes;
};

} // namespace Engine

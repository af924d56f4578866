#pragma once
// Shader property values by property id (see Shader::PropertyToID): floats, ints, vectors and
// colours (kept as Vector4), matrices, textures, structured buffers and per-instance arrays.
// The storage under Material, MaterialPropertyBlock and the renderer's global values.
// Main thread only.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Engine
{

class Texture;
class GraphicsBuffer;

using PropertyValue =
    std::variant<float, int, Vector4, Matrix4x4, std::shared_ptr<Texture>, std::shared_ptr<GraphicsBuffer>,
                 std::vector<float>, std::vector<Vector4>, std::vector<Matrix4x4>>;

class PropertySheet
{
public:
    void SetFloat(int id, float value) { _values[id] = value; }
    void SetInt(int id, int value) { _values[id] = value; }
    void SetVector(int id, const Vector4& value) { _values[id] = value; }
    void SetColor(int id, const Color& value) { _values[id] = Vector4(value.r, value.g, value.b, value.a); }
    void SetMatrix(int id, const Matrix4x4& value) { _values[id] = value; }
    void SetTexture(int id, std::shared_ptr<Texture> value) { _values[id] = std::move(value); }
    void SetBuffer(int id, std::shared_ptr<GraphicsBuffer> value) { _values[id] = std::move(value); }
    void SetFloatArray(int id, std::vector<float> values) { _values[id] = std::move(values); }
    void SetVectorArray(int id, std::vector<Vector4> values) { _values[id] = std::move(values); }
    void SetMatrixArray(int id, std::vector<Matrix4x4> values) { _values[id] = std::move(values); }

    bool Has(int id) const { return _values.count(id) != 0; }
    const PropertyValue* Find(int id) const
    {
        auto it = _values.find(id);
        return it == _values.end() ? nullptr : &it->second;
    }
    // Typed reads: the fallback when the property is missing or of another kind. A float reads
    // an int property and the other way round, as shader code treats them alike.
    float GetFloat(int id, float fallback = 0.0f) const;
    int GetInt(int id, int fallback = 0) const;
    Vector4 GetVector(int id, const Vector4& fallback = Vector4(0.0f)) const;
    Color GetColor(int id, const Color& fallback = Color(0, 0, 0, 0)) const;
    Matrix4x4 GetMatrix(int id, const Matrix4x4& fallback = Matrix4x4(1.0f)) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<GraphicsBuffer> GetBuffer(int id) const;

    void Remove(int id) { _values.erase(id); }
    void Clear() { _values.clear(); }
    bool Empty() const { return _values.empty(); }
    size_t Size() const { return _values.size(); }
    const std::unordered_map<int, PropertyValue>& Values() const { return _values; }
    // Copies every value of `other` over this sheet's.
    void MergeFrom(const PropertySheet& other);

private:
    std::unordered_map<int, PropertyValue> _values;
};

} // namespace Engine

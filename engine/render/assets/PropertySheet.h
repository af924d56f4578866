#pragma once
// Shader property values by property id (see Shader::PropertyToID): floats, ints, vectors and
// colours (kept as Vector4), matrices, textures, structured buffers and per-instance arrays.
// The storage under Material, MaterialPropertyBlock and the renderer's global values.
// Main thread only.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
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
    PropertySheet() = default;
    PropertySheet(const PropertySheet&) = default;
    // Where both sheets hold the same properties the values are assigned in place, so arrays keep
    // their storage.
    PropertySheet& operator=(const PropertySheet& other);
    PropertySheet(PropertySheet&& other) noexcept;
    PropertySheet& operator=(PropertySheet&& other) noexcept;

    void SetFloat(int id, float value) { Set(id, value); }
    void SetInt(int id, int value) { Set(id, value); }
    void SetVector(int id, const Vector4& value) { Set(id, value); }
    void SetColor(int id, const Color& value) { Set(id, Vector4(value.r, value.g, value.b, value.a)); }
    void SetMatrix(int id, const Matrix4x4& value) { Set(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> value) { Set(id, std::move(value)); }
    void SetBuffer(int id, std::shared_ptr<GraphicsBuffer> value) { Set(id, std::move(value)); }
    void SetFloatArray(int id, std::vector<float> values) { Set(id, std::move(values)); }
    void SetVectorArray(int id, std::vector<Vector4> values) { Set(id, std::move(values)); }
    void SetMatrixArray(int id, std::vector<Matrix4x4> values) { Set(id, std::move(values)); }
    // Sets the array to a copy of `values` in the storage the property holds already, for arrays
    // refilled every frame.
    void CopyVectorArray(int id, std::span<const Vector4> values);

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

    void Remove(int id)
    {
        _values.erase(id);
        Touch();
    }
    void Clear()
    {
        _values.clear();
        Touch();
    }
    bool Empty() const { return _values.empty(); }
    size_t Size() const { return _values.size(); }
    const std::unordered_map<int, PropertyValue>& Values() const { return _values; }
    // Copies every value of `other` over this sheet's.
    void MergeFrom(const PropertySheet& other);
    // Names the values held: every change gives a stamp no sheet had before, copies share the
    // stamp of their source, a new sheet has 0. The renderer skips re-sending values whose stamp
    // it sent last.
    uint64_t Stamp() const { return _stamp; }

private:
    template <typename T> void Set(int id, T&& value)
    {
        _values[id] = std::forward<T>(value);
        Touch();
    }
    void Touch();

    std::unordered_map<int, PropertyValue> _values;
    uint64_t _stamp = 0;
};

} // namespace Engine

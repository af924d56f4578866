#pragma once
// Per-renderer (or per-draw) property overrides applied on top of the material without making a
// material instance: colours of one car among many, instance colour arrays for instanced draws.
// A plain value owned by whoever fills it; renderers keep a copy. Main thread only.

#include "engine/render/assets/PropertySheet.h"

#include <string_view>

namespace Engine
{

class MaterialPropertyBlock
{
public:
    void SetFloat(int id, float value) { _values.SetFloat(id, value); }
    void SetInt(int id, int value) { _values.SetInt(id, value); }
    void SetVector(int id, const Vector4& value) { _values.SetVector(id, value); }
    void SetColor(int id, const Color& value) { _values.SetColor(id, value); }
    void SetMatrix(int id, const Matrix4x4& value) { _values.SetMatrix(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { _values.SetTexture(id, std::move(texture)); }
    void SetBuffer(int id, std::shared_ptr<GraphicsBuffer> buffer) { _values.SetBuffer(id, std::move(buffer)); }
    // Arrays read per instance by instanced draws (element i goes to instance i).
    void SetFloatArray(int id, std::vector<float> values) { _values.SetFloatArray(id, std::move(values)); }
    void SetVectorArray(int id, std::vector<Vector4> values) { _values.SetVectorArray(id, std::move(values)); }
    void SetMatrixArray(int id, std::vector<Matrix4x4> values) { _values.SetMatrixArray(id, std::move(values)); }
    // As SetVectorArray, copied into the array's own storage: for arrays refilled every frame.
    void CopyVectorArray(int id, std::span<const Vector4> values) { _values.CopyVectorArray(id, values); }
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vector4& value);

    float GetFloat(int id) const { return _values.GetFloat(id); }
    int GetInt(int id) const { return _values.GetInt(id); }
    Vector4 GetVector(int id) const { return _values.GetVector(id); }
    Color GetColor(int id) const { return _values.GetColor(id); }
    std::shared_ptr<Texture> GetTexture(int id) const { return _values.GetTexture(id); }
    bool HasProperty(int id) const { return _values.Has(id); }

    bool IsEmpty() const { return _values.Empty(); }
    void Clear() { _values.Clear(); }
    const PropertySheet& Values() const { return _values; }

private:
    PropertySheet _values;
};

} // namespace Engine

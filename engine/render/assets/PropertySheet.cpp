#include "engine/render/assets/PropertySheet.h"

namespace Engine
{

float PropertySheet::GetFloat(int id, float fallback) const
{
    const PropertyValue* v = Find(id);
    if (v == nullptr)
        return fallback;
    if (const float* f = std::get_if<float>(v))
        return *f;
    if (const int* i = std::get_if<int>(v))
        return static_cast<float>(*i);
    return fallback;
}

int PropertySheet::GetInt(int id, int fallback) const
{
    const PropertyValue* v = Find(id);
    if (v == nullptr)
        return fallback;
    if (const int* i = std::get_if<int>(v))
        return *i;
    if (const float* f = std::get_if<float>(v))
        return static_cast<int>(*f);
    return fallback;
}

Vector4 PropertySheet::GetVector(int id, const Vector4& fallback) const
{
    const PropertyValue* v = Find(id);
    if (v == nullptr)
        return fallback;
    if (const Vector4* vec = std::get_if<Vector4>(v))
        return *vec;
    return fallback;
}

Color PropertySheet::GetColor(int id, const Color& fallback) const
{
    Vector4 v = GetVector(id, Vector4(fallback.r, fallback.g, fallback.b, fallback.a));
    return {v.x, v.y, v.z, v.w};
}

Matrix4x4 PropertySheet::GetMatrix(int id, const Matrix4x4& fallback) const
{
    const PropertyValue* v = Find(id);
    if (v == nullptr)
        return fallback;
    if (const Matrix4x4* m = std::get_if<Matrix4x4>(v))
        return *m;
    return fallback;
}

std::shared_ptr<Texture> PropertySheet::GetTexture(int id) const
{
    const PropertyValue* v = Find(id);
    if (v == nullptr)
        return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(v))
        return *t;
    return nullptr;
}

std::shared_ptr<GraphicsBuffer> PropertySheet::GetBuffer(int id) const
{
    const PropertyValue* v = Find(id);
    if (v == nullptr)
        return nullptr;
    if (const auto* b = std::get_if<std::shared_ptr<GraphicsBuffer>>(v))
        return *b;
    return nullptr;
}

void PropertySheet::MergeFrom(const PropertySheet& other)
{
    for (const auto& [id, value] : other._values)
        _values[id] = value;
}

} // namespace Engine

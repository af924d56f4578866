/*
 * Keeps property values in a map by id and gives the sheet a new stamp at each change, so a reader
 * can tell from one number whether it has seen these values. Setters write the map and then call
 * Touch, which draws from a counter shared by all sheets; copies and moves carry the source's
 * stamp along with its values. Typed getters go through Find and give the fallback, or null for
 * textures and buffers, when the id is missing or holds a kind they cannot read.
 */
#include "engine/render/assets/PropertySheet.h"

#include <algorithm>
#include <atomic>

namespace Engine
{

namespace
{
// Last stamp given out. The first Touch hands out 1, so 0 stays the stamp of an untouched sheet.
std::atomic<uint64_t> gLastStamp{0};
} // namespace

PropertySheet::PropertySheet(PropertySheet&& other) noexcept : _values(std::move(other._values)), _stamp(other._stamp)
{
    // A moved-from map has unspecified contents, so it is emptied; the new stamp leaves the old
    // one naming only the values that moved.
    other._values.clear();
    other.Touch();
}

PropertySheet& PropertySheet::operator=(PropertySheet&& other) noexcept
{
    if (this != &other)
    {
        _values = std::move(other._values);
        _stamp = other._stamp;
        other._values.clear();
        other.Touch();
    }
    return *this;
}

PropertySheet& PropertySheet::operator=(const PropertySheet& other)
{
    if (this == &other)
        return *this;
    // Ids are unique, so equal sizes plus every id of the other sheet found here means the same
    // set.
    bool sameProperties = _values.size() == other._values.size() &&
                          std::all_of(other._values.begin(), other._values.end(),
                                      [&](const auto& entry) { return _values.count(entry.first) != 0; });
    if (sameProperties)
        for (const auto& [id, value] : other._values)
            _values.find(id)->second = value;
    else
        _values = other._values;
    _stamp = other._stamp;
    return *this;
}

void PropertySheet::CopyVectorArray(int id, std::span<const Vector4> values)
{
    // A new id starts as float 0 and so takes the else branch.
    PropertyValue& value = _values[id];
    if (auto* array = std::get_if<std::vector<Vector4>>(&value))
        array->assign(values.begin(), values.end());
    else
        value = std::vector<Vector4>(values.begin(), values.end());
    Touch();
}

void PropertySheet::Touch()
{
    // fetch_add returns the old count, hence the + 1. Relaxed order is enough, since only
    // uniqueness matters.
    _stamp = gLastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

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
    // Cuts toward zero: 2.9 reads as 2, -2.9 as -2.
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
    // Ids held only by this sheet stay as they are.
    for (const auto& [id, value] : other._values)
        _values[id] = value;
    Touch();
}

} // namespace Engine

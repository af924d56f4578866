#include "engine/ui/UiDrawList.h"

#include "engine/math/Quaternion.h"
#include "engine/ui/IUiEventCamera.h"
#include "engine/ui/UiTexture.h"

#include <limits>

namespace Engine
{

void UiDrawList::Clear()
{
    _vertices.clear();
    _indices.clear();
    _batches.clear();
}

void UiDrawList::Append(const UiMesh& mesh, uint32_t firstIndex, uint32_t indexCount,
                        const std::shared_ptr<const UiTexture>& texture, const Matrix4x4& toWorld, const Color& tint,
                        const Rect* clip, const IUiEventCamera* camera)
{
    if (indexCount == 0)
        return;
    bool joins = !_batches.empty() && _batches.back().Texture == texture &&
                 _batches.back().Clipped == (clip != nullptr) && (clip == nullptr || _batches.back().ClipRect == *clip);
    if (!joins)
        _batches.push_back(
            {texture, clip != nullptr, clip != nullptr ? *clip : Rect{}, static_cast<uint32_t>(_indices.size()), 0});

    // Copy only the vertices these triangles use, once each, in the order they are first used.
    constexpr uint32_t unmapped = std::numeric_limits<uint32_t>::max();
    const auto& sourceVertices = mesh.Vertices();
    const auto& sourceIndices = mesh.Indices();
    if (_remap.size() < sourceVertices.size())
        _remap.resize(sourceVertices.size(), unmapped);
    bool plainTint = tint == Color::White();
    for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i)
    {
        uint32_t source = sourceIndices[i];
        if (source >= _remap.size())
            _remap.resize(source + 1, unmapped);
        uint32_t& mapped = _remap[source];
        if (mapped == unmapped)
        {
            mapped = static_cast<uint32_t>(_vertices.size());
            UiVertex v = sourceVertices[source];
            Vector3 p = MultiplyPoint(toWorld, Vector3(v.Position, 0.0f));
            if (camera != nullptr)
                p = camera->WorldToScreenPoint(p);
            v.Position = Vector2(p.x, p.y);
            if (!plainTint)
                v.Tint = Color32::From(v.Tint.ToColor() * tint);
            _vertices.push_back(v);
        }
        _indices.push_back(mapped);
    }
    // Leave the table empty for the next mesh.
    for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i)
        _remap[sourceIndices[i]] = unmapped;
    _batches.back().IndexCount += indexCount;
}

} // namespace Engine

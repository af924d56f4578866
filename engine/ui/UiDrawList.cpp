#include "engine/ui/UiDrawList.h"

#include "engine/math/Quaternion.h"
#include "engine/ui/IUiEventCamera.h"
#include "engine/ui/UiTexture.h"

#include <unordered_map>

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

    // Copy only the vertices these triangles use, once each.
    std::unordered_map<uint32_t, uint32_t> remap;
    const auto& sourceVertices = mesh.Vertices();
    const auto& sourceIndices = mesh.Indices();
    bool plainTint = tint == Color::White();
    for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i)
    {
        uint32_t source = sourceIndices[i];
        auto [it, inserted] = remap.try_emplace(source, static_cast<uint32_t>(_vertices.size()));
        if (inserted)
        {
            UiVertex v = sourceVertices[source];
            Vector3 p = MultiplyPoint(toWorld, Vector3(v.Position, 0.0f));
            if (camera != nullptr)
                p = camera->WorldToScreenPoint(p);
            v.Position = Vector2(p.x, p.y);
            if (!plainTint)
                v.Tint = Color32::From(v.Tint.ToColor() * tint);
            _vertices.push_back(v);
        }
        _indices.push_back(it->second);
    }
    _batches.back().IndexCount += indexCount;
}

} // namespace Engine

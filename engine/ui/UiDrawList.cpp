/*
 * Gathers pieces of many meshes into one vertex and index array, in draw order. Each Append opens
 * a batch or extends the last one, transforms and tints the vertices it needs, and renumbers the
 * indices to this list's own vertices. The remap table is shared by all calls and has to be left
 * fully unmapped by each.
 */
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
    // Only the last batch is a candidate: joining an earlier one would draw these triangles
    // beneath whatever came between.
    bool joins = !_batches.empty() && _batches.back().Texture == texture &&
                 _batches.back().Clipped == (clip != nullptr) && (clip == nullptr || _batches.back().ClipRect == *clip);
    if (!joins)
        _batches.push_back(
            {texture, clip != nullptr, clip != nullptr ? *clip : Rect{}, static_cast<uint32_t>(_indices.size()), 0});

    // Copy only the vertices these triangles use, once each, in the order they are first used.
    constexpr uint32_t unmapped = std::numeric_limits<uint32_t>::max();
    const auto& sourceVertices = mesh.Vertices();
    const auto& sourceIndices = mesh.Indices();
    const uint32_t end = firstIndex + indexCount;
    // The table only grows, to the highest source index met. New entries start unmapped, and
    // existing ones already are.
    for (uint32_t i = firstIndex; i < end; ++i)
        if (sourceIndices[i] >= _remap.size())
            _remap.resize(sourceIndices[i] + 1, unmapped);
    // White multiplies to the same colour, so the conversion to float and back is skipped for it.
    const bool plainTint = tint == Color::White();
    const size_t indicesBefore = _indices.size();
    // Indices left over after the last whole triple are ignored: a count of 7 gives two triangles.
    for (uint32_t first = firstIndex; first + 3 <= end; first += 3)
    {
        // Seen through a camera, a triangle with a corner behind it would project mirrored across the screen,
        // so it is left out whole; the near side of a world-space canvas still draws.
        Vector3 projected[3];
        bool behind = false;
        for (int corner = 0; corner < 3 && !behind; ++corner)
        {
            uint32_t source = sourceIndices[first + corner];
            // A mapped corner was already copied for a triangle that was kept, so it is known to
            // be in front and its slot in projected is never read.
            if (_remap[source] != unmapped)
                continue;
            projected[corner] = MultiplyPoint(toWorld, Vector3(sourceVertices[source].Position, 0.0f));
            if (camera != nullptr)
            {
                projected[corner] = camera->WorldToScreenPoint(projected[corner]);
                behind = projected[corner].z <= 0.0f;
            }
        }
        if (behind)
            continue;
        // Vertices are mapped only once the whole triangle has passed, so a dropped triangle
        // leaves no unused vertices. A corner it shares with a later triangle is simply projected
        // again.
        for (int corner = 0; corner < 3; ++corner)
        {
            uint32_t source = sourceIndices[first + corner];
            uint32_t& mapped = _remap[source];
            if (mapped == unmapped)
            {
                mapped = static_cast<uint32_t>(_vertices.size());
                UiVertex v = sourceVertices[source];
                v.Position = Vector2(projected[corner].x, projected[corner].y);
                if (!plainTint)
                    v.Tint = Color32::From(v.Tint.ToColor() * tint);
                _vertices.push_back(v);
            }
            _indices.push_back(mapped);
        }
    }
    // Leave the table empty for the next mesh.
    for (uint32_t i = firstIndex; i < end; ++i)
        _remap[sourceIndices[i]] = unmapped;
    // The batch opened above is removed again when every triangle was dropped, so no batch is left
    // with zero indices. A joined batch keeps its earlier triangles and grows by zero.
    const auto added = static_cast<uint32_t>(_indices.size() - indicesBefore);
    if (added == 0 && !joins)
        _batches.pop_back();
    else
        _batches.back().IndexCount += added;
}

} // namespace Engine

#pragma once
// What one canvas draws this frame, free of any graphics API: vertices in screen pixels (origin
// bottom left), triangles, and batches in draw order, each with one texture (null: plain white)
// and an optional clip rectangle in screen pixels. Built by the canvas at the culling stage and
// read by the renderer at the render stage. Main thread only.

#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class UiTexture;
class IUiEventCamera;

struct UiDrawBatch
{
    std::shared_ptr<const UiTexture> Texture;
    bool Clipped = false;
    Rect ClipRect;
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
};

class UiDrawList
{
public:
    void Clear();
    bool Empty() const { return _indices.empty(); }

    // Appends triangles [firstIndex, firstIndex + indexCount) of `mesh`, with its positions mapped by
    // `toWorld` (and then projected by `camera` when there is one; overlays have world = screen) and
    // colours multiplied by `tint`. Joins the previous batch when texture and clip match.
    void Append(const UiMesh& mesh, uint32_t firstIndex, uint32_t indexCount,
                const std::shared_ptr<const UiTexture>& texture, const Matrix4x4& toWorld, const Color& tint,
                const Rect* clip, const IUiEventCamera* camera = nullptr);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<UiDrawBatch>& Batches() const { return _batches; }

    // Canvas order: lists with a higher sorting order draw later (on top).
    int SortingOrder = 0;

private:
    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UiDrawBatch> _batches;
    // Append's table from a mesh's vertex to its copy in this list; every entry unmapped between calls.
    std::vector<uint32_t> _remap;
};

} // namespace Engine

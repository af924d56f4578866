#pragma once
// The vertices a graphic builds in its own rectangle's space: positions, texture coordinates and
// 8-bit colours, triangles as index triples, and sections that each draw with one texture (text
// mixes its font atlas with inline sprites). Graphics fill it in OnPopulateMesh; custom graphics
// add vertices and triangles directly. Main thread only.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class UiTexture;

struct UiVertex
{
    Vector2 Position{0.0f};
    Vector2 Uv{0.0f};
    Color32 Tint;
};

class UiMesh
{
public:
    struct Section
    {
        // Null draws with the graphic's main texture.
        std::shared_ptr<const UiTexture> Texture;
        bool UseMainTexture = true;
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
    };

    void Clear();
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int IndexCount() const { return static_cast<int>(_indices.size()); }
    bool Empty() const { return _indices.empty(); }

    void AddVert(const Vector2& position, const Color32& color, const Vector2& uv);
    void AddVert(const UiVertex& vertex) { _vertices.push_back(vertex); }
    // Indices refer to vertices added so far; out-of-range triangles are dropped with a log line.
    void AddTriangle(int a, int b, int c);
    // Four corners in order bottom-left, top-left, top-right, bottom-right; two triangles.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color32& color);
    // Later triangles draw with `texture` (null: white) instead of the graphic's main texture.
    void BeginSection(std::shared_ptr<const UiTexture> texture);
    // Later triangles draw with the graphic's main texture again.
    void BeginMainSection();

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    std::vector<UiVertex>& Vertices() { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    // Sections in order; every index belongs to exactly one.
    std::vector<Section> Sections() const;
    // The same into `out` (cleared first), reusing its storage.
    void Sections(std::vector<Section>& out) const;

private:
    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Section> _sections;
};

} // namespace Engine

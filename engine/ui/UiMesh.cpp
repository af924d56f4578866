/*
 * Collects vertices, triangle indices and section starts as a graphic is built. A section records
 * only the index count at the moment it begins; its length is worked out when Sections is called,
 * from where the next one starts.
 */
#include "engine/ui/UiMesh.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTexture.h"

namespace Engine
{

void UiMesh::Clear()
{
    _vertices.clear();
    _indices.clear();
    _sections.clear();
}

void UiMesh::AddVert(const Vector2& position, const Color32& color, const Vector2& uv)
{
    _vertices.push_back({position, uv, color});
}

void UiMesh::AddTriangle(int a, int b, int c)
{
    int count = VertexCount();
    // The whole triangle is checked before any index is stored, so the index count stays a
    // multiple of three.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
    {
        Log::Error("[UiMesh] Triangle ({}, {}, {}) refers to a vertex that does not exist ({} vertices)", a, b, c,
                   count);
        return;
    }
    _indices.push_back(static_cast<uint32_t>(a));
    _indices.push_back(static_cast<uint32_t>(b));
    _indices.push_back(static_cast<uint32_t>(c));
}

void UiMesh::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                     const Color32& color)
{
    // Indices are relative to the vertices already present: with 4 in the mesh, the triangles are
    // (4, 5, 6) and (6, 7, 4), sharing the diagonal from bottom-left to top-right.
    int s = VertexCount();
    AddVert({min.x, min.y}, color, {uvMin.x, uvMin.y});
    AddVert({min.x, max.y}, color, {uvMin.x, uvMax.y});
    AddVert({max.x, max.y}, color, {uvMax.x, uvMax.y});
    AddVert({max.x, min.y}, color, {uvMax.x, uvMin.y});
    AddTriangle(s, s + 1, s + 2);
    AddTriangle(s + 2, s + 3, s);
}

void UiMesh::BeginSection(std::shared_ptr<const UiTexture> texture)
{
    _sections.push_back({std::move(texture), false, static_cast<uint32_t>(_indices.size()), 0});
}

// The texture is null here as in a white section; the true flag is what tells them apart.
void UiMesh::BeginMainSection()
{
    _sections.push_back({nullptr, true, static_cast<uint32_t>(_indices.size()), 0});
}

std::vector<UiMesh::Section> UiMesh::Sections() const
{
    std::vector<Section> result;
    Sections(result);
    return result;
}

void UiMesh::Sections(std::vector<Section>& result) const
{
    result.clear();
    uint32_t total = static_cast<uint32_t>(_indices.size());
    // Triangles added before the first Begin call have no recorded section, so a main-texture one
    // is made for them. With 12 indices and one section begun at 6, the result is main 0 to 6,
    // then that section with 6 indices.
    if (_sections.empty() || _sections.front().FirstIndex > 0)
        result.push_back({nullptr, true, 0, _sections.empty() ? total : _sections.front().FirstIndex});
    for (size_t i = 0; i < _sections.size(); ++i)
    {
        Section s = _sections[i];
        uint32_t end = i + 1 < _sections.size() ? _sections[i + 1].FirstIndex : total;
        s.IndexCount = end - s.FirstIndex;
        result.push_back(std::move(s));
    }
    // Drops sections begun without any triangles following, as well as the leading one of an empty
    // mesh.
    std::erase_if(result, [](const Section& s) { return s.IndexCount == 0; });
}

} // namespace Engine

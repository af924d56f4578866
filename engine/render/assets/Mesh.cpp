// In this file, in order:
//   copying and clearing
//   vertex streams: positions, normals, tangents, colours, UV channels and their dimensions
//   indices: format, sub-meshes, checked triangles and index data
//   recalculated bounds, normals and tangents
//   bone weights and blend shapes
//   upload to the GPU, screen-size levels, binding and drawing, native buffers

#include "engine/render/assets/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/assets/GraphicsBuffer.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Engine
{

namespace
{
// Upload fills this many slots: 0 to 3 for the named streams, then 4 to 8 for UV channels 0 to 4.
// UV channels 5 to 7 can be set and read back but get no GPU stream.
constexpr int kStreamCount = 9; // position, normal, tangent, colour, uv0..uv4
constexpr int kInstanceMatrixLocation = 8;
// Texture channel 4 (outline smooth normals) sits after the four instance-matrix columns.
constexpr int kTexCoord4Location = 12;

// Slots and shader locations agree up to 7. Slot 8 would land on the first instance-matrix column,
// so it maps to 12 instead. A stream added after it needs its own mapping, as any slot from 8 up
// returns 12.
int StreamLocation(int slot)
{
    return slot < kInstanceMatrixLocation ? slot : kTexCoord4Location;
}

// Box around the vertices that a range of indices refers to, after adding the base vertex: index 2
// with base 10 reads position 12. With no usable vertex the result is a zero-sized box at the
// origin.
Bounds BoundsOf(const std::vector<Vector3>& positions, const std::vector<uint32_t>& indices, int start, int count,
                int baseVertex)
{
    bool any = false;
    Vector3 min(0.0f);
    Vector3 max(0.0f);
    for (int i = start; i < start + count; ++i)
    {
        // Summed in 64 bits so that a negative base cannot wrap: index 1 with base -3 gives -2 and
        // is skipped. The range test is needed because SetVertices may have shortened the
        // positions after the indices were checked.
        int64_t v = static_cast<int64_t>(indices[static_cast<size_t>(i)]) + baseVertex;
        if (v < 0 || v >= static_cast<int64_t>(positions.size()))
            continue;
        const Vector3& p = positions[static_cast<size_t>(v)];
        if (!any)
        {
            min = max = p;
            any = true;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Bounds::FromMinMax(min, max);
}

// Copies `from` into `to`'s own storage, which keeps its capacity. A span into `to` itself is copied
// out first.
template <typename T> void AssignStream(std::vector<T>& to, std::span<const T> from)
{
    // std::less gives a total order even for pointers into unrelated arrays, which the plain
    // operator does not promise. An empty `to` never counts as overlapping, since its range holds
    // no address.
    const std::less<const T*> before;
    if (!from.empty() && !before(from.data(), to.data()) && before(from.data(), to.data() + to.size()))
    {
        std::vector<T> copy(from.begin(), from.end());
        to = std::move(copy);
        return;
    }
    to.assign(from.begin(), from.end());
}
} // namespace

// GPU side of a mesh, created by the first Upload that has a context. Generation ties the handles
// to the device they were made on; they mean nothing on a later one.
struct Mesh::Gpu
{
    uint64_t Generation = 0;
    uint32_t Vao = 0;
    uint32_t Buffers[kStreamCount] = {};
    // Bytes last allocated per slot. Upload leaves the value alone when a stream becomes empty, so
    // a stream that returns at its former size reuses the allocation.
    size_t BufferSizes[kStreamCount] = {};
    uint32_t Indices = 0;
    size_t IndexBytes = 0;
    // Width of the indices as last uploaded. Draws use this rather than _indexFormat, which may
    // have changed since.
    bool Wide = false; // 32-bit indices on the GPU
    bool HasStream[kStreamCount] = {};

    ~Gpu()
    {
        // Handles of a device that is gone must not be destroyed on the current one, where the
        // same numbers could belong to other objects.
        if (!GraphicsDevice::IsAlive(Generation))
            return;
        for (uint32_t buffer : Buffers)
            RenderBackend::DestroyBuffer(buffer);
        RenderBackend::DestroyBuffer(Indices);
        RenderBackend::DestroyVertexArray(Vao);
    }
};

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

// Defined here because Gpu is complete only in this file, and the owning pointer needs the full
// type to delete it.
Mesh::~Mesh() = default;

std::shared_ptr<Mesh> Mesh::Clone() const
{
    auto copy = std::make_shared<Mesh>(GetName() + " (Clone)");
    copy->CopyFrom(*this);
    return copy;
}

// Copies the CPU data only. GPU objects, stream views, screen-size levels and the name stay as
// they are in this mesh; Touch makes the next Upload send the copied data to buffers of its own.
void Mesh::CopyFrom(const Mesh& other)
{
    _positions = other._positions;
    _normals = other._normals;
    _tangents = other._tangents;
    _colors = other._colors;
    _uvs = other._uvs;
    _uvDimension = other._uvDimension;
    _indices = other._indices;
    _subMeshes = other._subMeshes;
    _boneWeights = other._boneWeights;
    _bindPoses = other._bindPoses;
    _blendShapes = other._blendShapes;
    _indexFormat = other._indexFormat;
    _bounds = other._bounds;
    _dynamic = other._dynamic;
    Touch();
}

// Empties the geometry but keeps the number of sub-meshes, each reset to a default descriptor.
// Bind poses and UV dimensions are left as they were, and the bool argument is ignored.
void Mesh::Clear(bool)
{
    _positions.clear();
    _normals.clear();
    _tangents.clear();
    _colors.clear();
    for (auto& uv : _uvs)
        uv.clear();
    _indices.clear();
    for (auto& s : _subMeshes)
        s = SubMeshDescriptor{};
    _boneWeights.clear();
    _blendShapes.clear();
    _bounds = Bounds{};
    // A mesh whose arrays were dropped by UploadMeshData can be filled again after this; Upload
    // refuses to run while the flag is false.
    _readable = true;
    Touch();
}

// Every change to uploaded data has to end here: _dirty makes Upload send the data again, and
// _version, which only grows, is what SetScreenSizeLevels records beside its levels.
void Mesh::Touch()
{
    _dirty = true;
    ++_version;
}

// Positions come first when filling a mesh, because the other per-vertex setters and the index
// checks measure against their count. Streams left over from a different count stay stored, but
// Upload skips them until they match again.
void Mesh::SetVertices(std::vector<Vector3> positions)
{
    _positions = std::move(positions);
    Touch();
}

void Mesh::SetVertices(std::span<const Vector3> positions)
{
    AssignStream(_positions, positions);
    Touch();
}

// Accepts a count of zero, which is how a caller removes a stream, or exactly one element per
// vertex. With 4 positions, 0 and 4 pass while 3 is logged and refused, and the setter leaves the
// old stream in place.
bool Mesh::FitsVertices(size_t count, const char* what) const
{
    if (count == 0 || count == _positions.size())
        return true;
    Log::Error("[Mesh] '{}': {} {} for {} vertices", GetName(), count, what, _positions.size());
    return false;
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    if (!FitsVertices(normals.size(), "normals"))
        return;
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetNormals(std::span<const Vector3> normals)
{
    if (!FitsVertices(normals.size(), "normals"))
        return;
    AssignStream(_normals, normals);
    Touch();
}

void Mesh::SetTangents(std::vector<Vector4> tangents)
{
    if (!FitsVertices(tangents.size(), "tangents"))
        return;
    _tangents = std::move(tangents);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors)
{
    if (!FitsVertices(colors.size(), "colours"))
        return;
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetColors(std::span<const Color> colors)
{
    if (!FitsVertices(colors.size(), "colours"))
        return;
    AssignStream(_colors, colors);
    Touch();
}

// The channel is checked before the count, since the setters use it as an array index as soon as
// this returns true.
bool Mesh::FitsUVChannel(int channel, size_t count) const
{
    if (channel < 0 || channel >= 8)
    {
        Log::Error("[Mesh] '{}': UV channel {} is outside 0..7", GetName(), channel);
        return false;
    }
    return FitsVertices(count, "UVs");
}

void Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs)
{
    if (!FitsUVChannel(channel, uvs.size()))
        return;
    // Channels are stored as four floats whatever width came in, so (0.5, 1) becomes (0.5, 1, 0,
    // 0). _uvDimension remembers that two were given.
    std::vector<Vector4>& wide = _uvs[static_cast<size_t>(channel)];
    wide.clear();
    wide.reserve(uvs.size());
    for (const Vector2& uv : uvs)
        wide.emplace_back(uv.x, uv.y, 0.0f, 0.0f);
    _uvDimension[static_cast<size_t>(channel)] = 2;
    Touch();
}

void Mesh::SetUVs(int channel, const std::vector<Vector3>& uvs)
{
    if (!FitsUVChannel(channel, uvs.size()))
        return;
    std::vector<Vector4>& wide = _uvs[static_cast<size_t>(channel)];
    wide.clear();
    wide.reserve(uvs.size());
    for (const Vector3& uv : uvs)
        wide.emplace_back(uv.x, uv.y, uv.z, 0.0f);
    _uvDimension[static_cast<size_t>(channel)] = 3;
    Touch();
}

void Mesh::SetUVs(int channel, std::vector<Vector4> uvs, int dimension)
{
    if (!FitsUVChannel(channel, uvs.size()))
        return;
    _uvs[static_cast<size_t>(channel)] = std::move(uvs);
    // The dimension is only a record of how many components carry meaning; the data stays four
    // wide. Values outside the range are pulled in, so 0 is stored as 1 and 7 as 4.
    _uvDimension[static_cast<size_t>(channel)] = std::clamp(dimension, 1, 4);
    Touch();
}

void Mesh::SetUVs(int channel, std::span<const Vector4> uvs, int dimension)
{
    if (!FitsUVChannel(channel, uvs.size()))
        return;
    AssignStream(_uvs[static_cast<size_t>(channel)], uvs);
    _uvDimension[static_cast<size_t>(channel)] = std::clamp(dimension, 1, 4);
    Touch();
}

// Returns a copy holding x and y only, whatever dimension the channel was set with. GetUVs4 gives
// all four components without copying.
std::vector<Vector2> Mesh::GetUVs(int channel) const
{
    std::vector<Vector2> out;
    if (channel < 0 || channel >= 8)
        return out;
    for (const Vector4& uv : _uvs[static_cast<size_t>(channel)])
        out.emplace_back(uv.x, uv.y);
    return out;
}

const std::vector<Vector4>& Mesh::GetUVs4(int channel) const
{
    // Static so that the reference returned for a bad channel stays valid. For a good channel the
    // reference is to the mesh's own storage and shows later changes.
    static const std::vector<Vector4> empty;
    return channel < 0 || channel >= 8 ? empty : _uvs[static_cast<size_t>(channel)];
}

int Mesh::UVDimension(int channel) const
{
    return channel < 0 || channel >= 8 ? 0 : _uvDimension[static_cast<size_t>(channel)];
}

// Answers from the CPU arrays, not from the GPU streams: once UploadMeshData has dropped the
// arrays, the attributes it dropped read as absent although the GPU still has them.
bool Mesh::HasVertexAttribute(VertexAttribute attribute) const
{
    switch (attribute)
    {
    case VertexAttribute::Position:
        return !_positions.empty();
    case VertexAttribute::Normal:
        return !_normals.empty();
    case VertexAttribute::Tangent:
        return !_tangents.empty();
    case VertexAttribute::Color:
        return !_colors.empty();
    case VertexAttribute::BlendWeight:
    case VertexAttribute::BlendIndices:
        return !_boneWeights.empty();
    default:
        break;
    }
    // The remaining attributes are taken as UV channels by their distance from TexCoord0. Anything
    // outside the eight channels ends as false instead of indexing past the array.
    int channel = static_cast<int>(attribute) - static_cast<int>(VertexAttribute::TexCoord0);
    return channel >= 0 && channel < 8 && !_uvs[static_cast<size_t>(channel)].empty();
}

void Mesh::SetIndexFormat(IndexFormat format)
{
    _indexFormat = format;
    Touch();
}

// Shrinking repacks the index list, growing appends empty ranges at its end. A negative count is
// treated as 0.
void Mesh::SetSubMeshCount(int count)
{
    count = std::max(0, count);
    if (count < SubMeshCount())
    {
        // Drop the indices of removed sub-meshes.
        std::vector<int> keep;
        std::vector<SubMeshDescriptor> kept(_subMeshes.begin(), _subMeshes.begin() + count);
        std::vector<uint32_t> indices;
        for (SubMeshDescriptor& d : kept)
        {
            // The new start is the length packed so far. Sub-meshes of 6, 3 and 9 indices cut to
            // two leave 9 indices, with starts 0 and 6.
            int start = static_cast<int>(indices.size());
            indices.insert(indices.end(), _indices.begin() + d.IndexStart,
                           _indices.begin() + d.IndexStart + d.IndexCount);
            d.IndexStart = start;
        }
        _indices = std::move(indices);
        _subMeshes = std::move(kept);
    }
    else
    {
        while (SubMeshCount() < count)
        {
            SubMeshDescriptor d;
            // Starting at the end of the list gives SetIndices a valid place to insert this
            // sub-mesh's first indices.
            d.IndexStart = static_cast<int>(_indices.size());
            _subMeshes.push_back(d);
        }
    }
    Touch();
}

// Checks a whole list before anything is changed, so callers can refuse it and leave the mesh as
// it was. An empty list passes.
bool Mesh::Validate(std::span<const int> indices, int baseVertex, int vertexCount, int multiple) const
{
    if (multiple > 1 && indices.size() % static_cast<size_t>(multiple) != 0)
    {
        Log::Error("[Mesh] '{}': {} indices is not a multiple of {}", GetName(), indices.size(), multiple);
        return false;
    }
    for (int index : indices)
    {
        int64_t v = static_cast<int64_t>(index) + baseVertex;
        // A negative index is refused even if the base would bring it into range, such as -1 with
        // base 5, because indices are stored unsigned and without the base.
        if (index < 0 || v < 0 || v >= vertexCount)
        {
            Log::Error("[Mesh] '{}': index {} (base vertex {}) is outside the {} vertices", GetName(), index,
                       baseVertex, vertexCount);
            return false;
        }
    }
    return true;
}

bool Mesh::SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds, int baseVertex)
{
    return SetIndices(triangles, MeshTopology::Triangles, subMesh, calculateBounds, baseVertex);
}

// Replaces one sub-mesh's indices inside the shared list, creating sub-meshes up to that number if
// needed. Vertices must be set beforehand, as the indices are checked against their count. Returns
// false with the mesh unchanged if the check fails.
bool Mesh::SetIndices(std::span<const int> indices, MeshTopology topology, int subMesh, bool calculateBounds,
                      int baseVertex)
{
    if (subMesh < 0)
    {
        Log::Error("[Mesh] '{}': sub-mesh {} does not exist", GetName(), subMesh);
        return false;
    }
    // Indices per primitive, used to refuse a list that ends in the middle of one. Other
    // topologies accept any length.
    int multiple = topology == MeshTopology::Triangles ? 3
                   : topology == MeshTopology::Quads   ? 4
                   : topology == MeshTopology::Lines   ? 2
                                                       : 1;
    if (!Validate(indices, baseVertex, VertexCount(), multiple))
        return false;
    // Kept between calls: meshes rebuilt every frame (particles) reuse its storage.
    thread_local std::vector<uint32_t> converted;
    converted.clear();
    if (topology == MeshTopology::Quads)
    {
        // Quads draw as two triangles each.
        for (size_t q = 0; q + 3 < indices.size(); q += 4)
            for (size_t k : {0, 1, 2, 0, 2, 3})
                converted.push_back(static_cast<uint32_t>(indices[q + k]));
        // Quad 10, 11, 12, 13 has become 10, 11, 12, 10, 12, 13. Storing Triangles makes the
        // descriptor match, so GetTriangles, the normal and tangent passes and the draws need no
        // quad case.
        topology = MeshTopology::Triangles;
    }
    else
        for (int i : indices)
            converted.push_back(static_cast<uint32_t>(i));
    if (subMesh >= SubMeshCount())
        SetSubMeshCount(subMesh + 1);
    // Taken only after SetSubMeshCount, which can reallocate the vector and would leave an earlier
    // reference dangling.
    SubMeshDescriptor& d = _subMeshes[static_cast<size_t>(subMesh)];
    int oldCount = d.IndexCount;
    // Signed, since the new list may be shorter. Going from 6 to 9 indices gives +3, so a
    // following sub-mesh that started at 6 moves to 9.
    int delta = static_cast<int>(converted.size()) - oldCount;
    _indices.erase(_indices.begin() + d.IndexStart, _indices.begin() + d.IndexStart + oldCount);
    _indices.insert(_indices.begin() + d.IndexStart, converted.begin(), converted.end());
    // Sub-meshes with higher numbers are taken to lie after this one in the list, so their starts
    // move by the change in length. Their indices keep their values.
    for (size_t s = static_cast<size_t>(subMesh) + 1; s < _subMeshes.size(); ++s)
        _subMeshes[s].IndexStart += delta;
    d.IndexCount = static_cast<int>(converted.size());
    d.Topology = topology;
    d.BaseVertex = baseVertex;
    d.FirstVertex = 0;
    // The range is given as the whole vertex array and is not narrowed to the vertices the indices
    // really use.
    d.VertexCount = VertexCount();
    // Computed even when calculateBounds is false; that argument decides only whether the bounds
    // of the whole mesh, and with them the other sub-mesh boxes, are refreshed.
    d.SubBounds = BoundsOf(_positions, _indices, d.IndexStart, d.IndexCount, baseVertex);
    // With more than 65535 vertices an index may no longer fit 16 bits. The format is only ever
    // raised here; a smaller mesh keeps whatever was set.
    if (VertexCount() > 65535)
        _indexFormat = IndexFormat::UInt32;
    if (calculateBounds)
        RecalculateBounds();
    Touch();
    return true;
}

// Returns indices as stored, without the base vertex, so they can be passed back to SetIndices
// with the same base. GetAllTriangles adds it: index 2 with base 100 reads 2 here and 102 there.
std::vector<int> Mesh::GetIndices(int subMesh) const
{
    std::vector<int> out;
    if (subMesh < 0 || subMesh >= SubMeshCount())
        return out;
    const SubMeshDescriptor& d = _subMeshes[static_cast<size_t>(subMesh)];
    for (int i = d.IndexStart; i < d.IndexStart + d.IndexCount; ++i)
        out.push_back(static_cast<int>(_indices[static_cast<size_t>(i)]));
    return out;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const
{
    if (subMesh < 0 || subMesh >= SubMeshCount() ||
        _subMeshes[static_cast<size_t>(subMesh)].Topology != MeshTopology::Triangles)
        return {};
    return GetIndices(subMesh);
}

// Joins the triangle sub-meshes into one list of direct positions in the vertex arrays, which is
// what the normal and tangent passes need. Sub-meshes of other topologies are left out.
std::vector<int> Mesh::GetAllTriangles() const
{
    std::vector<int> out;
    for (int s = 0; s < SubMeshCount(); ++s)
    {
        const SubMeshDescriptor& d = _subMeshes[static_cast<size_t>(s)];
        if (d.Topology != MeshTopology::Triangles)
            continue;
        for (int i = d.IndexStart; i < d.IndexStart + d.IndexCount; ++i)
            out.push_back(static_cast<int>(_indices[static_cast<size_t>(i)]) + d.BaseVertex);
    }
    return out;
}

// Replaces the whole index list and its descriptors in one step. Everything is checked against the
// current vertices first, so a refused call changes nothing. Sub-mesh boxes are taken from the
// descriptors as given; RecalculateBounds computes them afresh.
bool Mesh::SetIndexData(std::vector<uint32_t> indices, std::vector<SubMeshDescriptor> subMeshes)
{
    for (const SubMeshDescriptor& d : subMeshes)
    {
        if (d.IndexStart < 0 || d.IndexCount < 0 || static_cast<size_t>(d.IndexStart + d.IndexCount) > indices.size())
        {
            Log::Error("[Mesh] '{}': a sub-mesh reaches past the {} indices", GetName(), indices.size());
            return false;
        }
        for (int i = d.IndexStart; i < d.IndexStart + d.IndexCount; ++i)
        {
            int64_t v = static_cast<int64_t>(indices[static_cast<size_t>(i)]) + d.BaseVertex;
            if (v < 0 || v >= VertexCount())
            {
                Log::Error("[Mesh] '{}': index {} is outside the {} vertices", GetName(), v, VertexCount());
                return false;
            }
        }
    }
    _indices = std::move(indices);
    _subMeshes = std::move(subMeshes);
    Touch();
    return true;
}

// Refreshes the whole box and each sub-mesh box. The whole box covers all positions, including
// ones no index uses. It does not call Touch, since Upload sends no bounds to the GPU.
void Mesh::RecalculateBounds()
{
    if (_positions.empty())
    {
        _bounds = Bounds{};
        return;
    }
    Vector3 min = _positions.front();
    Vector3 max = _positions.front();
    for (const Vector3& p : _positions)
    {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    _bounds = Bounds::FromMinMax(min, max);
    for (SubMeshDescriptor& d : _subMeshes)
        d.SubBounds = BoundsOf(_positions, _indices, d.IndexStart, d.IndexCount, d.BaseVertex);
}

// Sums face normals at each vertex and normalizes at the end. Triangles sharing a vertex index
// blend smoothly; vertices duplicated at the same position keep separate normals and so a hard
// edge.
void Mesh::RecalculateNormals()
{
    std::vector<Vector3> normals(_positions.size(), Vector3(0.0f));
    std::vector<int> triangles = GetAllTriangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const Vector3& a = _positions[static_cast<size_t>(triangles[t])];
        const Vector3& b = _positions[static_cast<size_t>(triangles[t + 1])];
        const Vector3& c = _positions[static_cast<size_t>(triangles[t + 2])];
        // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out.
        Vector3 n = Cross(b - a, c - a);
        // n is added at full length, which is twice the triangle's area, so large faces weigh
        // more: a right triangle with legs of 2 counts four times as much as one with legs of 1.
        for (size_t k = 0; k < 3; ++k)
            normals[static_cast<size_t>(triangles[t + k])] += n;
    }
    for (Vector3& n : normals)
        n = Normalize(n);
    _normals = std::move(normals);
    Touch();
}

// Derives tangents from how UV channel 0 runs across each triangle. Normals must be current, so
// RecalculateNormals comes first if the shape changed. Without matching normals and UVs it warns
// and keeps the old tangents.
void Mesh::RecalculateTangents()
{
    const std::vector<Vector4>& uv = _uvs[0];
    if (uv.size() != _positions.size() || _normals.size() != _positions.size())
    {
        Log::Warning("[Mesh] '{}': tangents need normals and UVs", GetName());
        return;
    }
    std::vector<Vector3> tan(_positions.size(), Vector3(0.0f));
    std::vector<Vector3> bitan(_positions.size(), Vector3(0.0f));
    std::vector<int> triangles = GetAllTriangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        size_t i0 = static_cast<size_t>(triangles[t]);
        size_t i1 = static_cast<size_t>(triangles[t + 1]);
        size_t i2 = static_cast<size_t>(triangles[t + 2]);
        Vector3 e1 = _positions[i1] - _positions[i0];
        Vector3 e2 = _positions[i2] - _positions[i0];
        Vector2 d1 = Vector2(uv[i1]) - Vector2(uv[i0]);
        Vector2 d2 = Vector2(uv[i2]) - Vector2(uv[i0]);
        // Signed area, doubled, of the triangle in UV space. Near zero the UVs give no direction
        // and the division below would blow up, so such a triangle adds nothing.
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f)
            continue;
        float r = 1.0f / det;
        // Solves for the directions in which u and v grow. With UV edges (1, 0) and (0, 1) the
        // determinant is 1, sdir is e1 and tdir is e2.
        Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (size_t i : {i0, i1, i2})
        {
            tan[i] += sdir;
            bitan[i] += tdir;
        }
    }
    std::vector<Vector4> tangents(_positions.size());
    for (size_t i = 0; i < _positions.size(); ++i)
    {
        const Vector3& n = _normals[i];
        // Takes away the part of the summed tangent that lies along the normal, leaving it
        // perpendicular before it is normalized.
        Vector3 t = Normalize(tan[i] - n * Dot(n, tan[i]));
        // w records handedness: -1 where the UVs are mirrored, so that Cross(n, t) * w points to
        // the same side as the summed bitangent.
        float w = Dot(Cross(n, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vector4(t, w);
    }
    _tangents = std::move(tangents);
    Touch();
}

// The weights stay on the CPU: Upload builds no stream from them. An empty list removes them.
void Mesh::SetBoneWeights(std::vector<BoneWeight> weights)
{
    if (!FitsVertices(weights.size(), "bone weights"))
        return;
    _boneWeights = std::move(weights);
    Touch();
}

// Adds one frame to the named shape, creating the shape on first use; calling again with the same
// name adds further frames. Normal and tangent deltas may be empty, but vertex deltas must match
// the vertex count.
bool Mesh::AddBlendShapeFrame(const std::string& shapeName, float frameWeight, std::vector<Vector3> deltaVertices,
                              std::vector<Vector3> deltaNormals, std::vector<Vector3> deltaTangents)
{
    size_t n = _positions.size();
    if (deltaVertices.size() != n || (!deltaNormals.empty() && deltaNormals.size() != n) ||
        (!deltaTangents.empty() && deltaTangents.size() != n))
    {
        Log::Error("[Mesh] '{}': blend shape '{}' needs one delta per vertex ({})", GetName(), shapeName, n);
        return false;
    }
    int index = GetBlendShapeIndex(shapeName);
    if (index < 0)
    {
        _blendShapes.push_back({shapeName, {}});
        index = BlendShapeCount() - 1;
    }
    BlendShape& shape = _blendShapes[static_cast<size_t>(index)];
    // Frames stay sorted by weight, each strictly above the last: after 50 and 100, another 100 is
    // refused. A shape just created has no frames and passes, so a refusal never leaves an empty
    // shape behind.
    if (!shape.Frames.empty() && frameWeight <= shape.Frames.back().Weight)
    {
        Log::Error("[Mesh] '{}': frames of blend shape '{}' need rising weights", GetName(), shapeName);
        return false;
    }
    shape.Frames.push_back({frameWeight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
    Touch();
    return true;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const
{
    for (size_t i = 0; i < _blendShapes.size(); ++i)
        if (_blendShapes[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

const std::string& Mesh::GetBlendShapeName(int index) const
{
    static const std::string empty;
    return index < 0 || index >= BlendShapeCount() ? empty : _blendShapes[static_cast<size_t>(index)].Name;
}

int Mesh::GetBlendShapeFrameCount(int shape) const
{
    return shape < 0 || shape >= BlendShapeCount()
               ? 0
               : static_cast<int>(_blendShapes[static_cast<size_t>(shape)].Frames.size());
}

float Mesh::GetBlendShapeFrameWeight(int shape, int frame) const
{
    // The frame count is 0 for a shape that does not exist, so this one test covers a bad shape
    // index as well as a bad frame.
    if (frame < 0 || frame >= GetBlendShapeFrameCount(shape))
        return 0.0f;
    return _blendShapes[static_cast<size_t>(shape)].Frames[static_cast<size_t>(frame)].Weight;
}

void Mesh::ClearBlendShapes()
{
    _blendShapes.clear();
    Touch();
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    Upload();
    // Arrays are dropped only if a live GPU copy exists; without a context they are kept for a
    // later upload. Indices and sub-meshes always stay, as the draw calls read the descriptors.
    if (markNoLongerReadable && _gpu && GraphicsDevice::IsAlive(_gpu->Generation))
    {
        _uploadedVertexCount = VertexCount();
        _positions.clear();
        _positions.shrink_to_fit();
        _normals.clear();
        _tangents.clear();
        _colors.clear();
        for (auto& uv : _uvs)
            uv.clear();
        _readable = false;
    }
}

// Brings the GPU copy up to date and returns at once when nothing changed, so callers may call it
// freely. Without a context, or once the arrays were dropped, it leaves the existing state alone.
void Mesh::Upload()
{
    if (!GraphicsDevice::HasContext() || !_readable)
        return;
    // The device was replaced. Gpu's destructor skips the dead handles, and new objects are built
    // below even if the mesh itself did not change.
    if (_gpu && !GraphicsDevice::IsAlive(_gpu->Generation))
        _gpu.reset();
    if (_gpu && !_dirty)
        return;
    if (!_gpu)
    {
        _gpu = std::make_unique<Gpu>();
        _gpu->Generation = GraphicsDevice::Current();
        _gpu->Vao = RenderBackend::CreateVertexArray();
        for (uint32_t& buffer : _gpu->Buffers)
            buffer = RenderBackend::CreateBuffer();
        _gpu->Indices = RenderBackend::CreateBuffer();
    }
    Gpu& gpu = *_gpu;
    RenderBackend::BindVertexArray(gpu.Vao);
    BufferUsage usage = _dynamic ? BufferUsage::Dynamic : BufferUsage::Static;
    auto stream = [&](int slot, const void* data, size_t bytes, int components)
    {
        gpu.HasStream[slot] = bytes > 0;
        if (bytes == 0)
        {
            RenderBackend::DisableVertexStream(StreamLocation(slot));
            return;
        }
        // Same size means the existing storage is overwritten; any other size allocates again.
        // Meshes refilled each frame with a steady vertex count therefore avoid reallocation.
        if (gpu.BufferSizes[slot] == bytes)
            RenderBackend::UpdateBuffer(gpu.Buffers[slot], 0, bytes, data);
        else
            RenderBackend::AllocateBuffer(gpu.Buffers[slot], bytes, data, usage);
        gpu.BufferSizes[slot] = bytes;
        VertexStreamLayout layout;
        layout.Components = components;
        RenderBackend::SetVertexStream(StreamLocation(slot), gpu.Buffers[slot], layout);
    };
    size_t n = _positions.size();
    stream(0, _positions.data(), n * sizeof(Vector3), 3);
    // A stream whose length differs from the vertex count is passed as zero bytes and switched
    // off, since the GPU would otherwise read past its end. BindForDraw then supplies a constant.
    stream(1, _normals.data(), _normals.size() == n ? n * sizeof(Vector3) : 0, 3);
    stream(2, _tangents.data(), _tangents.size() == n ? n * sizeof(Vector4) : 0, 4);
    stream(3, _colors.data(), _colors.size() == n ? n * sizeof(Color) : 0, 4);
    for (int c = 0; c < 5; ++c)
    {
        const auto& uv = _uvs[static_cast<size_t>(c)];
        // Stored as 4 floats per vertex; the shader reads as many as it declares.
        stream(4 + c, uv.data(), uv.size() == n ? n * sizeof(Vector4) : 0, 4);
    }
    // The vertex count overrides a narrower format chosen through SetIndexFormat, so large meshes
    // still get 32-bit indices.
    gpu.Wide = _indexFormat == IndexFormat::UInt32 || n > 65535;
    RenderBackend::SetIndexBuffer(gpu.Indices);
    if (gpu.Wide)
    {
        RenderBackend::AllocateBuffer(gpu.Indices, _indices.size() * 4, _indices.data(), usage);
        gpu.IndexBytes = _indices.size() * 4;
    }
    else
    {
        // Narrowed a piece at a time on the stack, so no copy of the whole list is made; a piece is
        // 4 KB, what a threaded driver queues without stopping.
        constexpr size_t kPiece = 2048;
        std::array<uint16_t, kPiece> narrow;
        auto fill = [&](size_t first, size_t count)
        {
            for (size_t i = 0; i < count; ++i)
                narrow[i] = static_cast<uint16_t>(_indices[first + i]);
        };
        const size_t count = _indices.size();
        if (count <= kPiece)
        {
            fill(0, count);
            RenderBackend::AllocateBuffer(gpu.Indices, count * 2, count > 0 ? narrow.data() : nullptr, usage);
        }
        else
        {
            RenderBackend::AllocateBuffer(gpu.Indices, count * 2, nullptr, usage);
            // The storage was allocated in full above, and each piece is written at its own byte
            // offset. For 5000 indices the pieces hold 2048, 2048 and 904, at bytes 0, 4096 and
            // 8192.
            for (size_t first = 0; first < count; first += kPiece)
            {
                const size_t piece = std::min(kPiece, count - first);
                fill(first, piece);
                RenderBackend::UpdateBuffer(gpu.Indices, first * 2, piece * 2, narrow.data());
            }
        }
        gpu.IndexBytes = count * 2;
    }
    // Unbound last, so the stream and index settings above go to this vertex array and later calls
    // do not alter it by accident.
    RenderBackend::BindVertexArray(0);
    _uploadedVertexCount = static_cast<int>(n);
    _dirty = false;
}

void Mesh::SetScreenSizeLevels(std::vector<ScreenSizeLevel> levels)
{
    // A stand-in must have the same sub-meshes: renderers pick theirs by index.
    std::erase_if(levels, [this](const ScreenSizeLevel& l)
                  { return !l.Form || l.Form.get() == this || l.Form->SubMeshCount() != SubMeshCount(); });
    // Rising limits let ForScreenSize stop at the first match, which is then the tightest one.
    std::sort(levels.begin(), levels.end(),
              [](const ScreenSizeLevel& a, const ScreenSizeLevel& b)
              { return a.MaxPixelsPerUnit < b.MaxPixelsPerUnit; });
    _levels = std::move(levels);
    _levelsVersion = _version;
}

// Picks the mesh to draw at a given size on screen. With limits 5 and 20, a size of 3 gets the
// first level, 12 the second, and 20 or more this mesh, as the comparison is strict.
Mesh& Mesh::ForScreenSize(float pixelsPerUnit)
{
    if (!HasScreenSizeLevels())
        return *this;
    for (const ScreenSizeLevel& level : _levels)
        if (pixelsPerUnit < level.MaxPixelsPerUnit)
            return *level.Form;
    return *this;
}

// Uploads if needed and leaves the vertex array bound, so it has to come before
// BindInstanceMatrices and the draw calls. False means there is nothing to draw and nothing was
// bound for it.
bool Mesh::BindForDraw()
{
    if (_dirty || !_gpu || !GraphicsDevice::IsAlive(_gpu->Generation))
        Upload();
    if (!_gpu || !GraphicsDevice::IsAlive(_gpu->Generation) || _uploadedVertexCount == 0)
        return false;
    RenderBackend::BindVertexArray(_gpu->Vao);
    // Streams the mesh lacks read these constants instead.
    if (!_gpu->HasStream[1])
        RenderBackend::SetVertexConstant(1, Vector4(0.0f, 0.0f, -1.0f, 0.0f));
    if (!_gpu->HasStream[2])
        RenderBackend::SetVertexConstant(2, Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    if (!_gpu->HasStream[3])
        RenderBackend::SetVertexConstant(3, Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    for (int c = 4; c < kStreamCount; ++c)
        if (!_gpu->HasStream[c])
            RenderBackend::SetVertexConstant(StreamLocation(c), Vector4(0.0f));
    // BindInstanceMatrices leaves these four locations enabled in the vertex array. Switching them
    // off keeps a later draw from reading an earlier draw's instance buffer.
    for (int i = 0; i < 4; ++i)
        RenderBackend::DisableVertexStream(kInstanceMatrixLocation + i);
    return true;
}

// Tells whether BindForDraw could go ahead without uploading. It changes nothing itself.
bool Mesh::UploadIsCurrent() const
{
    return !_dirty && _gpu && GraphicsDevice::IsAlive(_gpu->Generation) && _uploadedVertexCount > 0;
}

// Feeds one matrix per instance as four columns at locations 8 to 11. Call it after BindForDraw,
// which binds the vertex array and disables these locations.
void Mesh::BindInstanceMatrices(uint32_t buffer, size_t offsetBytes) const
{
    if (!_gpu)
        return;
    for (int i = 0; i < 4; ++i)
    {
        VertexStreamLayout column;
        column.StrideBytes = sizeof(Matrix4x4);
        // Columns are 16 bytes apart within a 64-byte matrix. An offset of 128 starts at the third
        // matrix, with columns at 128, 144, 160 and 176.
        column.OffsetBytes = offsetBytes + static_cast<size_t>(i) * sizeof(Vector4);
        column.Divisor = 1;
        RenderBackend::SetVertexStream(kInstanceMatrixLocation + i, buffer, column);
    }
}

// Draws with the vertex array that BindForDraw left bound. The base vertex goes along with the
// call because stored indices do not include it.
void Mesh::DrawSubMesh(int subMesh, int instances) const
{
    if (!_gpu || subMesh < 0 || subMesh >= SubMeshCount() || instances <= 0)
        return;
    const SubMeshDescriptor& d = _subMeshes[static_cast<size_t>(subMesh)];
    if (d.IndexCount == 0)
        return;
    RenderBackend::DrawIndexed(d.Topology, d.IndexCount, _gpu->Wide, static_cast<size_t>(d.IndexStart), d.BaseVertex,
                               instances);
}

// Index and instance counts come from the indirect buffer, so unlike DrawSubMesh there is no test
// for an empty sub-mesh here.
void Mesh::DrawSubMeshIndirect(int subMesh, uint32_t indirectBuffer, size_t byteOffset) const
{
    if (!_gpu || subMesh < 0 || subMesh >= SubMeshCount() || indirectBuffer == 0)
        return;
    RenderBackend::DrawIndexedIndirect(_subMeshes[static_cast<size_t>(subMesh)].Topology, _gpu->Wide, indirectBuffer,
                                       byteOffset);
}

// The attribute's value is used directly as the slot, so the enum order must match Upload's. A
// handle is returned even for a slot without data; GetVertexBuffer returns null there.
uint32_t Mesh::NativeVertexBuffer(VertexAttribute attribute)
{
    Upload();
    int slot = static_cast<int>(attribute);
    if (!_gpu || slot < 0 || slot >= kStreamCount)
        return 0;
    return _gpu->Buffers[slot];
}

std::shared_ptr<GraphicsBuffer> Mesh::GetVertexBuffer(VertexAttribute attribute)
{
    int slot = static_cast<int>(attribute);
    if (slot < 0 || slot >= kStreamCount)
        return nullptr;
    Upload();
    if (!_gpu || !_gpu->HasStream[slot])
        return nullptr;
    auto& view = _streamViews[static_cast<size_t>(slot)];
    // Positions and normals are three floats, 12 bytes; the other streams are four floats, 16
    // bytes. This must agree with the element sizes Upload writes.
    int stride = slot <= 1 ? 12 : 16;
    // The view is kept between calls and wrapped again only when the handle or the vertex count
    // has changed, as after a new device or a resized mesh.
    if (!view || view->NativeHandle() != _gpu->Buffers[slot] || view->Count() != _uploadedVertexCount)
        view = GraphicsBuffer::WrapNative(_gpu->Buffers[slot], GraphicsBufferTarget::Raw, _uploadedVertexCount, stride,
                                          GetName() + " stream " + std::to_string(slot));
    return view;
}

uint32_t Mesh::NativeIndexBuffer()
{
    Upload();
    return _gpu ? _gpu->Indices : 0;
}

} // namespace Engine

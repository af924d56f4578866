#pragma once
// Geometry: vertex streams (position, normal, tangent, colour, up to 8 texture-coordinate
// channels), sub-meshes over one index buffer, bone weights with bind poses and blend shapes for
// skinning, and bounds. Streams are kept on the CPU (unless made unreadable) and uploaded to GL on
// first draw after a change, one buffer per stream so compute passes (skinning) can write them.
// Owned through shared_ptr by mesh filters, renderers and the asset cache; main thread only.

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class GraphicsBuffer;

enum class MeshTopology
{
    Triangles = 0,
    Quads = 2,
    Lines = 3,
    LineStrip = 4,
    Points = 5,
};

enum class IndexFormat
{
    UInt16,
    UInt32,
};

// Vertex attribute kinds, numbered as mesh data files and shaders number them.
enum class VertexAttribute
{
    Position = 0,
    Normal = 1,
    Tangent = 2,
    Color = 3,
    TexCoord0 = 4,
    TexCoord1 = 5,
    TexCoord2 = 6,
    TexCoord3 = 7,
    TexCoord4 = 8,
    TexCoord5 = 9,
    TexCoord6 = 10,
    TexCoord7 = 11,
    BlendWeight = 12,
    BlendIndices = 13,
};

struct SubMeshDescriptor
{
    int IndexStart = 0;
    int IndexCount = 0;
    MeshTopology Topology = MeshTopology::Triangles;
    int BaseVertex = 0; // added to every index of the sub-mesh
    int FirstVertex = 0;
    int VertexCount = 0;
    Bounds SubBounds;
};

struct BoneWeight
{
    std::array<int, 4> BoneIndex{0, 0, 0, 0};
    std::array<float, 4> Weight{0.0f, 0.0f, 0.0f, 0.0f};
};

struct BlendShapeFrame
{
    float Weight = 100.0f; // the shape's full effect at this weight (0..100)
    std::vector<Vector3> DeltaVertices;
    std::vector<Vector3> DeltaNormals;  // empty: no normal change
    std::vector<Vector3> DeltaTangents; // empty: no tangent change
};

struct BlendShape
{
    std::string Name;
    std::vector<BlendShapeFrame> Frames;
};

class Mesh : public Object
{
public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh() override;

    // A deep copy of every stream, sub-mesh, bone and blend shape, named "<name> (Clone)".
    std::shared_ptr<Mesh> Clone() const;
    void CopyFrom(const Mesh& other);
    // Empties every stream and sub-mesh.
    void Clear(bool keepVertexLayout = true);

    int VertexCount() const { return static_cast<int>(_positions.size()); }
    // Setting positions sizes the mesh; other streams must then match the count (or be empty).
    // A vector handed over becomes the stream; a span is copied into the stream's own storage, so
    // meshes rewritten every frame keep theirs.
    void SetVertices(std::vector<Vector3> positions);
    void SetVertices(std::span<const Vector3> positions);
    const std::vector<Vector3>& GetVertices() const { return _positions; }
    void SetNormals(std::vector<Vector3> normals);
    void SetNormals(std::span<const Vector3> normals);
    const std::vector<Vector3>& GetNormals() const { return _normals; }
    void SetTangents(std::vector<Vector4> tangents);
    const std::vector<Vector4>& GetTangents() const { return _tangents; }
    void SetColors(std::vector<Color> colors);
    void SetColors(std::span<const Color> colors);
    const std::vector<Color>& GetColors() const { return _colors; }
    // Channels 0..7, with 2, 3 or 4 components. Narrower UVs are widened into the channel's storage.
    void SetUVs(int channel, const std::vector<Vector2>& uvs);
    void SetUVs(int channel, const std::vector<Vector3>& uvs);
    void SetUVs(int channel, std::vector<Vector4> uvs, int dimension = 4);
    void SetUVs(int channel, std::span<const Vector4> uvs, int dimension = 4);
    std::vector<Vector2> GetUVs(int channel) const;
    const std::vector<Vector4>& GetUVs4(int channel) const;
    int UVDimension(int channel) const;
    bool HasVertexAttribute(VertexAttribute attribute) const;

    IndexFormat GetIndexFormat() const { return _indexFormat; }
    void SetIndexFormat(IndexFormat format);
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Replaces one sub-mesh's indices (triangles: a multiple of 3). Indices must name existing
    // vertices once BaseVertex is added; bad lists are refused with a log line.
    bool SetTriangles(std::span<const int> triangles, int subMesh = 0, bool calculateBounds = true, int baseVertex = 0);
    bool SetIndices(std::span<const int> indices, MeshTopology topology, int subMesh = 0, bool calculateBounds = true,
                    int baseVertex = 0);
    std::vector<int> GetTriangles(int subMesh = 0) const;
    std::vector<int> GetIndices(int subMesh = 0) const;
    // All triangles of every triangle sub-mesh, with base vertices applied.
    std::vector<int> GetAllTriangles() const;
    const SubMeshDescriptor& GetSubMesh(int index) const { return _subMeshes[static_cast<size_t>(index)]; }
    const std::vector<uint32_t>& IndexData() const { return _indices; }
    // Sets the whole index buffer and sub-mesh table at once (mesh-data writers).
    bool SetIndexData(std::vector<uint32_t> indices, std::vector<SubMeshDescriptor> subMeshes);

    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted, vertices not merged).
    void RecalculateNormals();
    // Tangents from normals and UV channel 0.
    void RecalculateTangents();

    // Skinning data: one weight set per vertex, a bind pose per bone (mesh space to bone space).
    void SetBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<BoneWeight>& GetBoneWeights() const { return _boneWeights; }
    void SetBindPoses(std::vector<Matrix4x4> bindPoses) { _bindPoses = std::move(bindPoses); }
    const std::vector<Matrix4x4>& GetBindPoses() const { return _bindPoses; }

    int BlendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    // Adds a frame to the named shape (made when new); deltas must have one entry per vertex.
    bool AddBlendShapeFrame(const std::string& shapeName, float frameWeight, std::vector<Vector3> deltaVertices,
                            std::vector<Vector3> deltaNormals = {}, std::vector<Vector3> deltaTangents = {});
    int GetBlendShapeIndex(std::string_view name) const;
    const std::string& GetBlendShapeName(int index) const;
    int GetBlendShapeFrameCount(int shape) const;
    float GetBlendShapeFrameWeight(int shape, int frame) const;
    const BlendShape& GetBlendShape(int index) const { return _blendShapes[static_cast<size_t>(index)]; }
    void ClearBlendShapes();

    // Dynamic meshes are rewritten often; their GL buffers are made for streaming.
    void MarkDynamic() { _dynamic = true; }
    bool IsDynamic() const { return _dynamic; }
    // Uploads now; `markNoLongerReadable` then frees the CPU streams.
    void UploadMeshData(bool markNoLongerReadable);
    bool IsReadable() const { return _readable; }
    // Changes since creation; renderers compare it to notice edits.
    uint64_t Version() const { return _version; }

    // Coarser forms drawn where the mesh covers few pixels: a level serves while one object-space unit
    // spans fewer than its MaxPixelsPerUnit pixels on screen (levels coarsest first). An edit of this
    // mesh drops them, so they never stand in for a shape the mesh no longer has. Forms without the
    // mesh's sub-mesh count are left out.
    struct ScreenSizeLevel
    {
        float MaxPixelsPerUnit = 0.0f;
        std::shared_ptr<Mesh> Form;
    };
    void SetScreenSizeLevels(std::vector<ScreenSizeLevel> levels);
    bool HasScreenSizeLevels() const { return !_levels.empty() && _levelsVersion == _version; }
    // The levels that serve (coarsest first); none once the mesh was edited after setting them.
    std::span<const ScreenSizeLevel> ScreenSizeLevels() const
    {
        return HasScreenSizeLevels() ? std::span<const ScreenSizeLevel>(_levels) : std::span<const ScreenSizeLevel>();
    }
    // The level serving at `pixelsPerUnit`, or this mesh.
    Mesh& ForScreenSize(float pixelsPerUnit);

    // Renderer side: uploads when needed and binds the vertex array; false when nothing to draw.
    bool BindForDraw();
    // Uploaded to the live context with no change pending: what BindForDraw bound last still holds.
    bool UploadIsCurrent() const;
    // Issues the draw of one sub-mesh (after BindForDraw); `instances` > 1 draws instanced.
    void DrawSubMesh(int subMesh, int instances = 1) const;
    // The same as one indirect draw whose arguments lie at `byteOffset` in `indirectBuffer` (after BindForDraw).
    void DrawSubMeshIndirect(int subMesh, uint32_t indirectBuffer, size_t byteOffset) const;
    // The GL vertex buffer of a stream (made on demand), for compute passes that write vertices.
    uint32_t NativeVertexBuffer(VertexAttribute attribute);
    // The same stream as a raw buffer compute shaders bind (positions and normals: 3 floats per
    // vertex, tangents, colours and UVs 0..3: 4). Null when the stream is missing or there is no
    // context. What a shader writes there is drawn until the stream is set again from the CPU.
    std::shared_ptr<GraphicsBuffer> GetVertexBuffer(VertexAttribute attribute);
    uint32_t NativeIndexBuffer();
    // Attaches the instance-matrix stream (4 attributes, one per instance) for instanced draws.
    void BindInstanceMatrices(uint32_t buffer, size_t offsetBytes) const;

private:
    struct Gpu;
    void Touch();
    void Upload();
    bool Validate(std::span<const int> indices, int baseVertex, int vertexCount, int multiple) const;
    // A per-vertex stream of `count` entries fits (or is empty); logs the mismatch otherwise.
    bool FitsVertices(size_t count, const char* what) const;
    bool FitsUVChannel(int channel, size_t count) const;

    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector4> _tangents;
    std::vector<Color> _colors;
    std::array<std::vector<Vector4>, 8> _uvs;
    std::array<int, 8> _uvDimension{2, 2, 2, 2, 2, 2, 2, 2};
    std::vector<uint32_t> _indices;
    std::vector<SubMeshDescriptor> _subMeshes;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4x4> _bindPoses;
    std::vector<BlendShape> _blendShapes;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    Bounds _bounds;
    bool _dynamic = false;
    bool _readable = true;
    bool _dirty = true;
    uint64_t _version = 1;
    int _uploadedVertexCount = 0;
    std::unique_ptr<Gpu> _gpu;
    std::array<std::shared_ptr<GraphicsBuffer>, 9> _streamViews;
    std::vector<ScreenSizeLevel> _levels;
    uint64_t _levelsVersion = 0;
};

} // namespace Engine

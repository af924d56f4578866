#pragma once
// The batcher's static helpers: attribute descriptors for each flag and vertex format, flags from
// descriptors, the mesh attribute scans, vertex sizes, the two hashes, the inner batch count of parallel
// jobs, tolerance tests, box and matrix conversions, a box-against-planes test and object paths.
// Stateless but for read-only tables; any thread (GetGameObjectPath: main thread).

#include "Plugins/VelmoraBatcher/Data/VertexAttributeFlags.h"

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/assets/MeshDataSnapshot.h"
#include "engine/render/assets/VertexAttributeDescriptor.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
}

namespace Velmora::Batcher
{

class BatcherUtils
{
public:
    // Every flag value, Nothing included, ascending.
    static const std::vector<VertexAttributeFlags>& VertexAttributeFlagsList();

    // Empties `attributes`, then one descriptor per flag of `available` in ascending order
    // (compressed: ArrayIndex is skipped, it travels in the normal's w).
    static void CreateAttributes(std::vector<Engine::VertexAttributeDescriptor>& attributes,
                                 VertexAttributeFlags available, bool useCompressedAttributes);
    // Throws std::logic_error "Attribute <flag>, not implemented" for flags the format lacks.
    static Engine::VertexAttributeDescriptor CreateAttribute(VertexAttributeFlags attribute,
                                                             bool useCompressedAttributes);
    static void CreateSkinnedAttributes(std::vector<Engine::VertexAttributeDescriptor>& attributes,
                                        VertexAttributeFlags available);
    static Engine::VertexAttributeDescriptor CreateSkinnedAttribute(VertexAttributeFlags attribute);
    // Throws std::logic_error "VertexAttribute <kind> is not supported" for kinds without a flag.
    static VertexAttributeFlags CreateFlagFromAttribute(Engine::VertexAttribute attribute, int dimension);
    static VertexAttributeFlags CreateAttributes(std::span<const Engine::VertexAttributeDescriptor> attributes);

    // loopLength / threads (0 without threads), raised to 4 when below 5.
    static int GetInnerLoopCounts(int loopLength, int threads);
    // The calling thread is the engine's main thread.
    static bool IsMainThread();
    // "/Root/.../Object".
    static std::string GetGameObjectPath(const Engine::GameObject& gameObject);
};

class BatcherJobUtils
{
public:
    static const std::array<int, 12>& BytesPerComponent();
    // Bytes of one merged vertex, kept in 8 bits as the vertex format requires.
    static uint8_t CalculateAttributesSize(std::span<const Engine::VertexAttributeDescriptor> attributes);
    static int CalculateSizeOfAttribute(const Engine::VertexAttributeDescriptor& attribute);
    // The scan every element runs on its mesh: flags and bytes of the attributes of stream 0 (or of
    // every stream), stopping after Tangent with `batchOnlyBaseAttributes`.
    static void CreateAttributes(const Engine::MeshDataSnapshot& mesh, bool batchOnlyBaseAttributes,
                                 VertexAttributeFlags& availableAttributeFlags, int& attributesSize,
                                 bool allowAllStreams);
    // The scan with extra attributes: every kind the mesh has or `additionalAttributes` names, over all
    // streams, at the mesh's dimension (the descriptor's where the mesh lacks the kind), counted as UNorm8
    // for colour, UInt32 for blend indices and Float32 otherwise.
    static void CreateAttributesWithInstancing(const Engine::MeshDataSnapshot& mesh,
                                               std::span<const Engine::VertexAttributeDescriptor> additionalAttributes,
                                               VertexAttributeFlags& availableAttributeFlags, int& attributesSize);
    static int CalculateSkinnedMainAttributes(const Engine::MeshDataSnapshot& mesh, VertexAttributeFlags flags);
    static uint64_t ComputeArrayFNVHash(std::span<const int32_t> values);
    static uint32_t GetAreaHash(const void* buffer, int length);
    // The merged mesh has colour and the element mesh has not.
    static bool IsNeedToShiftVColor(VertexAttributeFlags mainMesh, VertexAttributeFlags elementMesh);
    // Every component differs by strictly less than `tolerance`.
    static bool Approximately(float a, float b, float tolerance);
    static bool Approximately(const Engine::Vector3& a, const Engine::Vector3& b, float tolerance);
    static bool Approximately(const Engine::Vector2& a, const Engine::Vector2& b, float tolerance);
    // A centre-and-extents box as its corners: [0] the minimum, [1] the maximum; and back again.
    static std::array<Engine::Vector3, 2> ToNativeMatrix(const Engine::Bounds& bounds);
    static Engine::Bounds FromNativeMatrix(const std::array<Engine::Vector3, 2>& corners);
    // The same 16 floats, column by column, as the jobs' own matrix.
    static Engine::Matrix4x4 FastFromMatrixToFloat4X4(const Engine::Matrix4x4& matrix);
    // Box as centre and extents; outside as soon as its nearest corner lies behind one plane
    // (normal xyz, distance w). Touching counts as inside.
    static bool TestPlanesAABB(std::span<const Engine::Vector4, 6> planes, const Engine::Vector3& center,
                               const Engine::Vector3& extents);
};

} // namespace Velmora::Batcher

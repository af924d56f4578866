#pragma once
// The batcher's static helpers: attribute descriptors for each flag and vertex format, flags from
// descriptors, the mesh attribute scan, vertex sizes, the two hashes, the inner batch count of parallel
// jobs, a box-against-planes test and object paths. Stateless but for read-only tables; any thread
// (GetGameObjectPath: main thread).

#include "Plugins/VelmoraBatcher/Data/VertexAttributeFlags.h"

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
    static int CalculateSkinnedMainAttributes(const Engine::MeshDataSnapshot& mesh, VertexAttributeFlags flags);
    static uint64_t ComputeArrayFNVHash(std::span<const int32_t> values);
    static uint32_t GetAreaHash(const void* buffer, int length);
    // The merged mesh has colour and the element mesh has not.
    static bool IsNeedToShiftVColor(VertexAttributeFlags mainMesh, VertexAttributeFlags elementMesh);
    // Box as centre and extents; outside as soon as its nearest corner lies behind one plane
    // (normal xyz, distance w). Touching counts as inside.
    static bool TestPlanesAABB(std::span<const Engine::Vector4, 6> planes, const Engine::Vector3& center,
                               const Engine::Vector3& extents);
};

} // namespace Velmora::Batcher

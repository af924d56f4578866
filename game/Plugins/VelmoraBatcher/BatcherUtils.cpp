/*
 * Translates between vertex attribute flags and mesh vertex descriptors, and gives batching jobs
 * their size, hash, comparison and culling helpers. A mesh's descriptors are reduced to one flag
 * set, flag sets can be compared or combined, and CreateAttributes or CreateSkinnedAttributes
 * turns the result back into a vertex layout. Both directions share one bit scheme for texture
 * coordinates, and both layouts list attributes in ascending flag order. Unsupported attributes
 * throw std::logic_error instead of being skipped.
 */
#include "Plugins/VelmoraBatcher/BatcherUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Transform.h"
#include "engine/core/string/Hashes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Velmora::Batcher
{

using Engine::VertexAttribute;
using Engine::VertexAttributeDescriptor;
using Engine::VertexAttributeFormat;
using F = VertexAttributeFlags;

const char* VertexAttributeFlagName(VertexAttributeFlags flag)
{
    switch (flag)
    {
    case F::Nothing:
        return "Nothing";
    case F::Position:
        return "Position";
    case F::Normal:
        return "Normal";
    case F::Tangent:
        return "Tangent";
    case F::Color:
        return "Color";
    case F::TexCoord0_2:
        return "TexCoord0_2";
    case F::TexCoord0_3:
        return "TexCoord0_3";
    case F::TexCoord0_4:
        return "TexCoord0_4";
    case F::TexCoord1_2:
        return "TexCoord1_2";
    case F::TexCoord1_3:
        return "TexCoord1_3";
    case F::TexCoord1_4:
        return "TexCoord1_4";
    case F::TexCoord2_2:
        return "TexCoord2_2";
    case F::TexCoord2_3:
        return "TexCoord2_3";
    case F::TexCoord2_4:
        return "TexCoord2_4";
    case F::TexCoord3_2:
        return "TexCoord3_2";
    case F::TexCoord3_3:
        return "TexCoord3_3";
    case F::TexCoord3_4:
        return "TexCoord3_4";
    case F::BlendWeight:
        return "BlendWeight";
    case F::BlendIndices:
        return "BlendIndices";
    case F::Instancing:
        return "Instancing";
    case F::ArrayIndex:
        return "ArrayIndex";
    }
    // A combination of flags matches no case and ends here too.
    return "Unknown";
}

namespace
{
// Texture-coordinate flags: channel and dimension, or -1.
int TexChannel(F flag, int& dimension)
{
    const int32_t bits = static_cast<int32_t>(flag);
    // Each channel owns three consecutive bits from 16 upwards, one for each dimension from 2 to
    // 4. Channel 1 with three components is 16 << (3 + 1) = 256. On -1 the dimension is left
    // untouched.
    for (int channel = 0; channel < 4; ++channel)
        for (int d = 2; d <= 4; ++d)
            if (bits == (16 << (channel * 3 + d - 2)))
            {
                dimension = d;
                return channel;
            }
    return -1;
}

// Relies on the TexCoord enumerators being consecutive.
VertexAttribute TexAttribute(int channel)
{
    return static_cast<VertexAttribute>(static_cast<int>(VertexAttribute::TexCoord0) + channel);
}

[[noreturn]] void NotImplemented(F flag)
{
    throw std::logic_error(std::string("Attribute ") + VertexAttributeFlagName(flag) + ", not implemented");
}
} // namespace

// Nothing, then every single bit up to ArrayIndex in rising order. The list is built on the first
// call and shared afterwards. Its order fixes the order of descriptors in the layouts built from
// it, so ArrayIndex must remain the highest flag or later ones would be missed.
const std::vector<VertexAttributeFlags>& BatcherUtils::VertexAttributeFlagsList()
{
    static const std::vector<VertexAttributeFlags> list = []
    {
        std::vector<VertexAttributeFlags> flags{F::Nothing};
        for (int32_t bit = 1; bit <= static_cast<int32_t>(F::ArrayIndex); bit <<= 1)
            flags.push_back(static_cast<F>(bit));
        return flags;
    }();
    return list;
}

void BatcherUtils::CreateAttributes(std::vector<VertexAttributeDescriptor>& attributes, VertexAttributeFlags available,
                                    bool useCompressedAttributes)
{
    // The caller's vector is replaced, not appended to.
    attributes.clear();
    for (F flag : VertexAttributeFlagsList())
    {
        if (flag == F::Nothing || !HasFlag(available, flag))
            continue;
        // The compressed layout carries no array index, even when the flag is available.
        if (useCompressedAttributes && flag == F::ArrayIndex)
            continue;
        attributes.push_back(CreateAttribute(flag, useCompressedAttributes));
    }
}

// Describes one attribute in stream 0. Compression turns normals, tangents, texture coordinates
// and the instancing value into half floats; positions keep full precision and colours are bytes
// either way. Passing Nothing or a combination of flags throws.
VertexAttributeDescriptor BatcherUtils::CreateAttribute(VertexAttributeFlags attribute, bool compressed)
{
    const VertexAttributeFormat half = compressed ? VertexAttributeFormat::Float16 : VertexAttributeFormat::Float32;
    switch (attribute)
    {
    case F::Position:
        return {VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0};
    case F::Normal:
        // Three half floats would take 6 bytes; a fourth component makes it 8 and keeps the size a
        // multiple of four.
        return {VertexAttribute::Normal, half, compressed ? 4 : 3, 0};
    case F::Tangent:
        return {VertexAttribute::Tangent, half, 4, 0};
    case F::Color:
        return {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4, 0};
    case F::Instancing:
        return {VertexAttribute::TexCoord4, half, 1, 0};
    case F::ArrayIndex:
        // The array index occupies texture channel 3, so a layout cannot also hold ordinary
        // coordinates there.
        return {VertexAttribute::TexCoord3, VertexAttributeFormat::Float32, 1, 0};
    default:
        break;
    }
    // Whatever the switch did not handle must be a texture coordinate flag, whose bit gives both
    // channel and dimension.
    int dimension = 0;
    const int channel = TexChannel(attribute, dimension);
    if (channel < 0)
        NotImplemented(attribute);
    return {TexAttribute(channel), half, dimension, 0};
}

void BatcherUtils::CreateSkinnedAttributes(std::vector<VertexAttributeDescriptor>& attributes,
                                           VertexAttributeFlags available)
{
    attributes.clear();
    for (F flag : VertexAttributeFlagsList())
        if (flag != F::Nothing && HasFlag(available, flag))
            attributes.push_back(CreateSkinnedAttribute(flag));
}

// Splits a skinned vertex over three streams: position, normal and tangent in 0, colour, texture
// coordinates and array index in 1, blend weights and indices in 2. Nothing is compressed.
// Instancing has no skinned form, so it falls through to the throw.
VertexAttributeDescriptor BatcherUtils::CreateSkinnedAttribute(VertexAttributeFlags attribute)
{
    switch (attribute)
    {
    case F::Position:
        return {VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0};
    case F::Normal:
        return {VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0};
    case F::Tangent:
        return {VertexAttribute::Tangent, VertexAttributeFormat::Float32, 4, 0};
    case F::Color:
        return {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4, 1};
    case F::BlendWeight:
        return {VertexAttribute::BlendWeight, VertexAttributeFormat::Float32, 4, 2};
    case F::BlendIndices:
        return {VertexAttribute::BlendIndices, VertexAttributeFormat::UInt32, 4, 2};
    case F::ArrayIndex:
        return {VertexAttribute::TexCoord3, VertexAttributeFormat::Float32, 1, 1};
    default:
        break;
    }
    int dimension = 0;
    const int channel = TexChannel(attribute, dimension);
    if (channel < 0)
        NotImplemented(attribute);
    return {TexAttribute(channel), VertexAttributeFormat::Float32, dimension, 1};
}

// The reverse of CreateAttribute for a mesh's own attributes. The dimension matters only for
// texture coordinates, so a four-component compressed normal still maps to Normal.
VertexAttributeFlags BatcherUtils::CreateFlagFromAttribute(VertexAttribute attribute, int dimension)
{
    switch (attribute)
    {
    case VertexAttribute::Position:
        return F::Position;
    case VertexAttribute::Normal:
        return F::Normal;
    case VertexAttribute::Tangent:
        return F::Tangent;
    case VertexAttribute::Color:
        return F::Color;
    case VertexAttribute::BlendWeight:
        return F::BlendWeight;
    case VertexAttribute::BlendIndices:
        return F::BlendIndices;
    default:
        break;
    }
    const int kind = static_cast<int>(attribute) - static_cast<int>(VertexAttribute::TexCoord0);
    // A single component on channel 3 is the array index, matching what CreateAttribute writes;
    // this must be told apart from real coordinates, which have two to four.
    if (kind == 3 && dimension == 1)
        return F::ArrayIndex;
    // The same bit formula as TexChannel: channel 2 with two components gives 16 << 6 = 1024.
    // One-component coordinates on other channels fall through to the throw.
    if (kind >= 0 && kind <= 3 && dimension >= 2 && dimension <= 4)
        return static_cast<F>(16 << (kind * 3 + dimension - 2));
    throw std::logic_error(std::string("VertexAttribute ") + Engine::VertexAttributeName(attribute) +
                           " is not supported");
}

VertexAttributeFlags BatcherUtils::CreateAttributes(std::span<const VertexAttributeDescriptor> attributes)
{
    // An empty span gives Nothing, and a repeated attribute adds nothing new.
    F flags = F::Nothing;
    for (const VertexAttributeDescriptor& d : attributes)
        flags |= CreateFlagFromAttribute(d.Attribute, d.Dimension);
    return flags;
}

// Splits a loop evenly over the threads but never returns less than 4. For 100 items on 8 threads
// it gives 12; for 30 items, 30 / 8 = 3 becomes 4. A thread count of zero or less also gives 4,
// avoiding a division by zero.
int BatcherUtils::GetInnerLoopCounts(int loopLength, int threads)
{
    const int count = threads > 0 ? loopLength / threads : 0;
    return count < 5 ? 4 : count;
}

bool BatcherUtils::IsMainThread()
{
    return Engine::MainThread::IsCurrent();
}

// Walks up the parents, putting each name in front, which gives a path such as "/Root/House/Door".
// Names are not escaped, and siblings with equal names give equal paths.
std::string BatcherUtils::GetGameObjectPath(const Engine::GameObject& gameObject)
{
    std::string path = "/" + gameObject.GetName();
    for (Engine::Transform* t = gameObject.GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        path = "/" + t->GetGameObject().GetName() + path;
    return path;
}

// Indexed by the numeric value of VertexAttributeFormat, so the entries must stay in the order of
// that enum.
const std::array<int, 12>& BatcherJobUtils::BytesPerComponent()
{
    static constexpr std::array<int, 12> table{4, 2, 1, 1, 2, 2, 1, 1, 2, 2, 4, 4};
    return table;
}

uint8_t BatcherJobUtils::CalculateAttributesSize(std::span<const VertexAttributeDescriptor> attributes)
{
    int size = 0;
    for (const VertexAttributeDescriptor& d : attributes)
        size += CalculateSizeOfAttribute(d);
    // The result holds at most 255 bytes, so the summed attributes of a vertex must stay within
    // that.
    return static_cast<uint8_t>(size);
}

int BatcherJobUtils::CalculateSizeOfAttribute(const VertexAttributeDescriptor& attribute)
{
    return attribute.Dimension * BytesPerComponent()[static_cast<size_t>(attribute.Format)];
}

// Collects the flags and byte size of the attributes a mesh really has, using the mesh's own
// formats. Both outputs are reset first. Attributes outside stream 0 are ignored unless
// allowAllStreams is set.
void BatcherJobUtils::CreateAttributes(const Engine::MeshDataSnapshot& mesh, bool batchOnlyBaseAttributes,
                                       VertexAttributeFlags& availableAttributeFlags, int& attributesSize,
                                       bool allowAllStreams)
{
    availableAttributeFlags = F::Nothing;
    attributesSize = 0;
    for (int kind = 0; kind <= static_cast<int>(VertexAttribute::BlendIndices); ++kind)
    {
        auto attribute = mesh.GetVertexAttribute(static_cast<VertexAttribute>(kind));
        if (attribute && (allowAllStreams || attribute->Stream == 0))
        {
            availableAttributeFlags |=
                BatcherUtils::CreateFlagFromAttribute(attribute->Attribute, attribute->Dimension);
            attributesSize += CalculateSizeOfAttribute(*attribute);
        }
        // Tested after the attribute has been counted, so Tangent is still included. The loop runs
        // in enum order, so the base attributes are those numbered up to Tangent.
        if (batchOnlyBaseAttributes && kind == static_cast<int>(VertexAttribute::Tangent))
            break;
    }
}

// Like CreateAttributes, but it also counts attributes that only the extra list provides, and it
// looks at all streams. An attribute found in both is counted once, with the mesh's dimension.
void BatcherJobUtils::CreateAttributesWithInstancing(const Engine::MeshDataSnapshot& mesh,
                                                     std::span<const VertexAttributeDescriptor> additionalAttributes,
                                                     VertexAttributeFlags& availableAttributeFlags, int& attributesSize)
{
    availableAttributeFlags = F::Nothing;
    attributesSize = 0;
    for (int kind = 0; kind <= static_cast<int>(VertexAttribute::BlendIndices); ++kind)
    {
        const auto attribute = static_cast<VertexAttribute>(kind);
        const auto own = mesh.GetVertexAttribute(attribute);
        const auto extra =
            std::find_if(additionalAttributes.begin(), additionalAttributes.end(),
                         [attribute](const VertexAttributeDescriptor& d) { return d.Attribute == attribute; });
        if (!own && extra == additionalAttributes.end())
            continue;
        // An attribute the mesh will only get from the extra list has no dimension of the mesh's own.
        const int dimension = own ? own->Dimension : extra->Dimension;
        // Size follows the uncompressed format of the merged vertex, not the format stored in the
        // mesh: half-float normals are counted as full floats.
        const VertexAttributeFormat format = attribute == VertexAttribute::Color ? VertexAttributeFormat::UNorm8
                                             : attribute == VertexAttribute::BlendIndices
                                                 ? VertexAttributeFormat::UInt32
                                                 : VertexAttributeFormat::Float32;
        availableAttributeFlags |= BatcherUtils::CreateFlagFromAttribute(attribute, dimension);
        attributesSize += dimension * BytesPerComponent()[static_cast<size_t>(format)];
    }
}

// Position, normal and tangent count 4 bytes per component whatever their stored format, and
// absent ones add nothing. The flags argument is not read.
int BatcherJobUtils::CalculateSkinnedMainAttributes(const Engine::MeshDataSnapshot& mesh, VertexAttributeFlags)
{
    int size = 0;
    for (VertexAttribute a : {VertexAttribute::Position, VertexAttribute::Normal, VertexAttribute::Tangent})
        if (auto d = mesh.GetVertexAttribute(a))
            size += 4 * d->Dimension;
    if (auto indices = mesh.GetVertexAttribute(VertexAttribute::BlendIndices))
        size += indices->Dimension == 1 ? 8 : indices->Dimension == 2 ? 16 : indices->Dimension == 4 ? 32 : 0;
    return size;
}

uint64_t BatcherJobUtils::ComputeArrayFNVHash(std::span<const int32_t> values)
{
    return Engine::Hashes::Fnv1a64(values);
}

uint32_t BatcherJobUtils::GetAreaHash(const void* buffer, int length)
{
    // A negative length is hashed as empty; cast directly to size_t it would become a huge count
    // and read far past the buffer. The seed is fixed at 0, so equal bytes give equal hashes.
    return Engine::Hashes::Xxh32(buffer, static_cast<size_t>(length < 0 ? 0 : length), 0);
}

// True only when the merged mesh has vertex colours and this element lacks them, so the element
// has no colour data of its own to fill that part of the vertex.
bool BatcherJobUtils::IsNeedToShiftVColor(VertexAttributeFlags mainMesh, VertexAttributeFlags elementMesh)
{
    return HasFlag(mainMesh, F::Color) && !HasFlag(elementMesh, F::Color);
}

// The comparison is strict: a difference equal to the tolerance does not pass, and a tolerance of
// 0 rejects even equal values. NaN is never approximately equal. The vector overloads apply this
// to each axis, not to the distance.
bool BatcherJobUtils::Approximately(float a, float b, float tolerance)
{
    return std::fabs(a - b) < tolerance;
}

bool BatcherJobUtils::Approximately(const Engine::Vector3& a, const Engine::Vector3& b, float tolerance)
{
    return Approximately(a.x, b.x, tolerance) && Approximately(a.y, b.y, tolerance) &&
           Approximately(a.z, b.z, tolerance);
}

bool BatcherJobUtils::Approximately(const Engine::Vector2& a, const Engine::Vector2& b, float tolerance)
{
    return Approximately(a.x, b.x, tolerance) && Approximately(a.y, b.y, tolerance);
}

// Stores a box as its minimum and maximum corners, in that order; FromNativeMatrix depends on it.
std::array<Engine::Vector3, 2> BatcherJobUtils::ToNativeMatrix(const Engine::Bounds& bounds)
{
    return {bounds.center - bounds.extents, bounds.center + bounds.extents};
}

Engine::Bounds BatcherJobUtils::FromNativeMatrix(const std::array<Engine::Vector3, 2>& corners)
{
    // Corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and half-sizes (1, 2, 3). Swapped
    // corners would give negative extents.
    return {(corners[0] + corners[1]) / 2.0f, (corners[1] - corners[0]) / 2.0f};
}

Engine::Matrix4x4 BatcherJobUtils::FastFromMatrixToFloat4X4(const Engine::Matrix4x4& matrix)
{
    // The raw copy is valid only while the matrix is exactly sixteen floats, with no padding or
    // extra members.
    static_assert(sizeof(Engine::Matrix4x4) == 16 * sizeof(float));
    Engine::Matrix4x4 result;
    std::memcpy(&result, &matrix, sizeof(result));
    return result;
}

// Tests a box, given by centre and half-sizes, against six planes whose normals point inwards. It
// returns false as soon as the box lies wholly behind one plane. True can still be returned for a
// box outside the volume near an edge, where no single plane excludes it.
bool BatcherJobUtils::TestPlanesAABB(std::span<const Engine::Vector4, 6> planes, const Engine::Vector3& center,
                                     const Engine::Vector3& extents)
{
    for (const Engine::Vector4& plane : planes)
    {
        // The signs select the corner furthest along the plane's normal; if even that one is
        // behind the plane, the whole box is. An axis with a zero component cannot affect the
        // result, so its sign is 0.
        Engine::Vector3 s(plane.x > 0   ? 1.0f
                          : plane.x < 0 ? -1.0f
                                        : 0.0f,
                          plane.y > 0   ? 1.0f
                          : plane.y < 0 ? -1.0f
                                        : 0.0f,
                          plane.z > 0   ? 1.0f
                          : plane.z < 0 ? -1.0f
                                        : 0.0f);
        Engine::Vector3 corner = center + s * extents;
        // With plane (1, 0, 0, -5) and centre x = 3, a half-size of 1 gives 4 - 5 = -1 and the box
        // is rejected. A half-size of 2 gives 0, and a box that just touches the plane is kept.
        if (plane.x * corner.x + plane.y * corner.y + plane.z * corner.z + plane.w < 0)
            return false;
    }
    return true;
}

} // namespace Velmora::Batcher

#pragma once
// The one door to the graphics API: every buffer, texture, render-target, read-back, state and draw
// call the renderer's assets, the render system and the UI make goes through one call here, which
// does its work in one backend function (OpenGL ES, in render/gl/RenderBackend*.cpp). Handles are
// the backend's object names, 0 for none. The backend keeps the program in use and the render state
// last applied, so callers never have to tell anyone that they changed them. Main thread with the
// context current; GraphicsDevice says whether there is one.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/assets/RenderState.h"
#include "engine/render/assets/Texture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Engine
{

struct GraphicsCapabilities;
enum class MeshTopology;

// How often a buffer's contents are written and who reads them.
enum class BufferUsage
{
    Static,     // written once, drawn many times
    Dynamic,    // rewritten often, read by the GPU
    Stream,     // written for a draw or two
    StreamRead, // written by the GPU, read back by the CPU
};

// One vertex attribute's layout in its buffer.
struct VertexStreamLayout
{
    enum class Component
    {
        Float,
        UnsignedByteNormalized, // 0..255 read as 0..1
    };
    int Components = 4;
    Component Type = Component::Float;
    int StrideBytes = 0; // 0: tightly packed
    size_t OffsetBytes = 0;
    int Divisor = 0; // 0: per vertex, 1: per instance
};

// What a framebuffer draws into: one mip and slice of a colour texture (0: none) and a depth buffer
// (0: none) from CreateDepthBuffer, or a depth texture from AllocateDepthTexture.
struct FramebufferAttachments
{
    uint32_t Color = 0;
    TextureDimension ColorDimension = TextureDimension::Tex2D;
    int MipLevel = 0;
    int Slice = 0;
    uint32_t Depth = 0;
    bool DepthHasStencil = false;
    bool DepthIsTexture = false;
};

// A fence behind submitted work (opaque).
struct GpuFence;

enum class FenceStatus
{
    Signalled,
    Pending,
    Failed,
};

class RenderBackend
{
public:
    RenderBackend() = delete;

    // Device: a context was made current (reads what it offers and forgets cached state).
    static GraphicsCapabilities ContextCreated();
    static bool HasExtension(const char* name);
    static void Finish();
    static void Flush();
    // The next pending error code, 0 when there is none.
    static uint32_t NextError();

    // Buffers. Allocate gives the buffer `bytes` of storage filled from `data` (null: undefined).
    static uint32_t CreateBuffer();
    static void DestroyBuffer(uint32_t buffer);
    static void AllocateBuffer(uint32_t buffer, size_t bytes, const void* data, BufferUsage usage);
    static void UpdateBuffer(uint32_t buffer, size_t offsetBytes, size_t bytes, const void* data);
    static void CopyBuffer(uint32_t source, size_t sourceOffset, uint32_t destination, size_t destinationOffset,
                           size_t bytes);
    // Synchronous copy of `out.size()` bytes from `offsetBytes` (waits for the GPU); false when the
    // buffer cannot be mapped.
    static bool ReadBuffer(uint32_t buffer, size_t offsetBytes, std::span<uint8_t> out);

    // Vertex arrays: streams and the index buffer are set on the bound one.
    static uint32_t CreateVertexArray();
    static void DestroyVertexArray(uint32_t vertexArray);
    static void BindVertexArray(uint32_t vertexArray);
    static void SetVertexStream(int location, uint32_t buffer, const VertexStreamLayout& layout);
    static void DisableVertexStream(int location);
    // The value a shader reads for a location without a stream.
    static void SetVertexConstant(int location, const Vector4& value);
    static void SetIndexBuffer(uint32_t buffer);
    // Draws `indexCount` indices from `firstIndex` of the bound index buffer (16- or 32-bit), each
    // moved by `baseVertex`; `instances` > 1 draws instanced.
    static void DrawIndexed(MeshTopology topology, int indexCount, bool wideIndices, size_t firstIndex, int baseVertex,
                            int instances);

    // The same with count, instances, first index and base vertex read from `indirectBuffer` at
    // `byteOffset` (five 32-bit words, the last 0): one indirect draw.
    static void DrawIndexedIndirect(MeshTopology topology, bool wideIndices, uint32_t indirectBuffer,
                                    size_t byteOffset);
    // Binds `buffer` (0: none) to a storage-buffer binding point for the draws that follow.
    static void BindStorageBuffer(int binding, uint32_t buffer);

    // Programs and fixed-function state; both skip the call when nothing changes.
    static void UseProgram(uint32_t program);
    static void DestroyProgram(uint32_t program);
    static uint32_t CurrentProgram();
    static void ApplyRenderState(const ResolvedRenderState& state, bool invertCulling);
    static int UniformLocation(uint32_t program, const char* name);
    static void SetUniform(int location, int value);
    static void SetUniform(int location, const Vector2& value);
    static void SetUniformUnsigned(int location, uint32_t value);
    // Runs a compute kernel of the program in use; later draws, copies and reads see what it wrote.
    static void DispatchCompute(int groupsX, int groupsY, int groupsZ);

    // Textures.
    static uint32_t CreateTexture();
    static void DestroyTexture(uint32_t texture);
    static void SetSampling(uint32_t texture, TextureDimension dimension, TextureFormat format, FilterMode filter,
                            TextureWrapMode wrap, int mipCount);
    // Fills mip 0 of a 2D texture from tightly packed pixels; Alpha8 reads its one channel as alpha.
    static void UploadTexture2D(uint32_t texture, TextureFormat format, int width, int height, const void* pixels,
                                bool generateMips);
    // Immutable storage for render targets: `depth` slices for arrays.
    static void AllocateTextureStorage(uint32_t texture, TextureDimension dimension, TextureFormat format, int width,
                                       int height, int depth, int mipCount);
    // Depth storage (16, 24 or 32 float bits) for a 2D texture that shaders read through a depth
    // comparison (sampler2DShadow: 1 where the reference depth is nearer or equal, else 0).
    static void AllocateDepthTexture(uint32_t texture, int width, int height, int depthBits);
    static void GenerateMips(uint32_t texture, TextureDimension dimension);
    static void BindTexture(int unit, uint32_t texture, TextureDimension dimension);

    // Render targets. CreateFramebuffer gives 0 and the status code when it is incomplete.
    static uint32_t CreateDepthBuffer(int width, int height, int depthBits, bool stencil);
    static void DestroyDepthBuffer(uint32_t depthBuffer);
    static uint32_t CreateFramebuffer(const FramebufferAttachments& attachments, uint32_t& status);
    static void DestroyFramebuffer(uint32_t framebuffer);
    // 0 is the window's.
    static void BindFramebuffer(uint32_t framebuffer);
    static void SetViewport(int x, int y, int width, int height);
    static void SetScissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0);
    // Clears the bound target's colour and/or depth and stencil inside the viewport, whatever the
    // render state's write masks; the target is `targetWidth` x `targetHeight`.
    static void Clear(bool color, const Color& value, bool depth, float depthValue, int stencilValue, int targetWidth,
                      int targetHeight);
    // Copies a framebuffer's colour onto the window's, scaled with filtering.
    static void BlitToWindow(uint32_t source, int sourceWidth, int sourceHeight, int windowWidth, int windowHeight);

    // Read-back of a framebuffer's colour as RGBA (8-bit channels, or 32-bit floats when `floats`):
    // into memory at once, or into a buffer behind later work (false when the backend refused).
    static void ReadPixels(uint32_t framebuffer, int x, int y, int width, int height, bool floats, void* out);
    static bool ReadPixelsToBuffer(uint32_t framebuffer, int x, int y, int width, int height, bool floats,
                                   uint32_t buffer);
    static GpuFence* InsertFence();
    // Waits at most `timeoutNanoseconds` (0: only looks) for the work before the fence.
    static FenceStatus WaitFence(GpuFence* fence, uint64_t timeoutNanoseconds);
    static void DeleteFence(GpuFence* fence);
};

} // namespace Engine

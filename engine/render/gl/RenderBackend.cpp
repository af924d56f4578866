/*
 * Carries out the renderer's requests as GL calls: buffers, vertex arrays, textures, framebuffers,
 * draws, clears, read-back and fences. Objects are plain GL names, with 0 for none. The current
 * program, last render state and viewport are remembered here, so repeated requests can be skipped
 * and the viewport needs no query; ContextCreated must run first in each new context to reset
 * them. Many calls act on what is bound, so a vertex array, program or framebuffer has to be bound
 * before the calls that use it.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/gl/GlFormats.h"
#include "engine/render/gl/GlStateTables.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace Engine
{

namespace
{
// What the context was last told, so repeated calls cost nothing. Every change of these goes
// through this file; a new context starts from GL's defaults.
constexpr uint32_t kUnknownProgram = 0xffffffffu;
// The marker differs from 0 because 0 is a valid request (no program) and must still reach GL when
// the current program is unknown.
uint32_t gProgram = kUnknownProgram;
// While empty, the next ApplyRenderState sends everything, and gInvertCulling has no meaning.
std::optional<ResolvedRenderState> gState;
bool gInvertCulling = false;
// Reading state back from the driver waits for its thread, so the viewport is kept here as well. A new
// context reads it once, since its default is the drawable's size.
GLint gViewport[4] = {};

const char* GlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

GLenum GlUsage(BufferUsage usage)
{
    switch (usage)
    {
    case BufferUsage::Static:
        return GL_STATIC_DRAW;
    case BufferUsage::Dynamic:
        return GL_DYNAMIC_DRAW;
    case BufferUsage::Stream:
        return GL_STREAM_DRAW;
    case BufferUsage::StreamRead:
        return GL_STREAM_READ;
    }
    return GL_STATIC_DRAW;
}

GLenum GlTopology(MeshTopology topology)
{
    switch (topology)
    {
    case MeshTopology::Lines:
        return GL_LINES;
    case MeshTopology::LineStrip:
        return GL_LINE_STRIP;
    case MeshTopology::Points:
        return GL_POINTS;
    // Quads are drawn as triangles, so their indices must already be split into triangles.
    case MeshTopology::Triangles:
    case MeshTopology::Quads:
        break;
    }
    return GL_TRIANGLES;
}

GLenum DepthFormat(int depthBits, bool stencil)
{
    // Stencil overrides the requested depth: 32 bits with stencil still gives the combined 24/8
    // format.
    if (stencil)
        return GL_DEPTH24_STENCIL8;
    switch (depthBits)
    {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 32:
        return GL_DEPTH_COMPONENT32F;
    default:
        return GL_DEPTH_COMPONENT24;
    }
}
} // namespace

GraphicsCapabilities RenderBackend::ContextCreated()
{
    // The remembered values describe the former context. If they stayed, the first matching
    // request would be skipped and the new context would never receive it.
    gProgram = kUnknownProgram;
    gState.reset();
    glGetIntegerv(GL_VIEWPORT, gViewport);
    GraphicsCapabilities caps;
    caps.Version = GlString(GL_VERSION);
    caps.Renderer = GlString(GL_RENDERER);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.MaxTextureSize);
    // The version arrives as major times ten plus minor, so 3.1 reads as 31, the GL ES version
    // that brought compute shaders. Asking an older context for the work group limit would only
    // raise an error.
    caps.Compute = epoxy_gl_version() >= 31;
    if (caps.Compute)
        glGetIntegerv(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS, &caps.MaxComputeWorkGroupInvocations);
    // Drains errors raised so far, so that later checks do not report them as their own.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return caps;
}

bool RenderBackend::HasExtension(const char* name)
{
    return epoxy_has_gl_extension(name);
}

void RenderBackend::Finish()
{
    glFinish();
}

void RenderBackend::Flush()
{
    glFlush();
}

// GL can hold more than one error and hands out one per call; call until 0 to collect them all.
uint32_t RenderBackend::NextError()
{
    GLenum error = glGetError();
    return error == GL_NO_ERROR ? 0 : error;
}

uint32_t RenderBackend::CreateBuffer()
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    return buffer;
}

void RenderBackend::DestroyBuffer(uint32_t buffer)
{
    if (buffer != 0)
        glDeleteBuffers(1, &buffer);
}

namespace
{
// A driver that runs GL on a thread of its own copies a small upload into its command queue, but for
// a large one stops until its thread has run everything queued, and runs the rest of the queue on the
// caller's thread. Uploads go in pieces small enough to be queued.
constexpr size_t kQueuedUploadBytes = 4096;

// For 10000 bytes this sends 4096, 4096 and 1808 bytes at offsets 0, 4096 and 8192 from the start.
// Zero bytes send nothing.
void UploadInPieces(GLenum target, size_t offsetBytes, size_t bytes, const void* data)
{
    const auto* from = static_cast<const uint8_t*>(data);
    for (size_t done = 0; done < bytes; done += kQueuedUploadBytes)
        glBufferSubData(target, static_cast<GLintptr>(offsetBytes + done),
                        static_cast<GLsizeiptr>(std::min(kQueuedUploadBytes, bytes - done)), from + done);
}
} // namespace

void RenderBackend::AllocateBuffer(uint32_t buffer, size_t bytes, const void* data, BufferUsage usage)
{
    // The copy target is used because binding an index buffer to its own target would change the
    // bound vertex array.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    const bool inPieces = data != nullptr && bytes > kQueuedUploadBytes;
    // A large buffer is first allocated without contents and then filled in pieces; up to 4096
    // bytes go in with the allocation itself.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), inPieces ? nullptr : data, GlUsage(usage));
    if (inPieces)
        UploadInPieces(GL_COPY_WRITE_BUFFER, 0, bytes, data);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// The buffer must already have storage that covers the whole range, as GL rejects writes past its
// end.
void RenderBackend::UpdateBuffer(uint32_t buffer, size_t offsetBytes, size_t bytes, const void* data)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    UploadInPieces(GL_COPY_WRITE_BUFFER, offsetBytes, bytes, data);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void RenderBackend::CopyBuffer(uint32_t source, size_t sourceOffset, uint32_t destination, size_t destinationOffset,
                               size_t bytes)
{
    glBindBuffer(GL_COPY_READ_BUFFER, source);
    glBindBuffer(GL_COPY_WRITE_BUFFER, destination);
    // Source and destination may be the same buffer only if the two ranges do not overlap.
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(sourceOffset),
                        static_cast<GLintptr>(destinationOffset), static_cast<GLsizeiptr>(bytes));
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

bool RenderBackend::ReadBuffer(uint32_t buffer, size_t offsetBytes, std::span<uint8_t> out)
{
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    // Mapping for reading waits until the GPU has finished writing the buffer. If it fails, out is
    // left untouched and the result is false.
    const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, static_cast<GLintptr>(offsetBytes),
                                          static_cast<GLsizeiptr>(out.size()), GL_MAP_READ_BIT);
    if (mapped != nullptr)
    {
        std::memcpy(out.data(), mapped, out.size());
        glUnmapBuffer(GL_COPY_READ_BUFFER);
    }
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return mapped != nullptr;
}

uint32_t RenderBackend::CreateVertexArray()
{
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    return vertexArray;
}

void RenderBackend::DestroyVertexArray(uint32_t vertexArray)
{
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
}

void RenderBackend::BindVertexArray(uint32_t vertexArray)
{
    glBindVertexArray(vertexArray);
}

// The settings go into the vertex array bound at the time, so BindVertexArray comes first.
void RenderBackend::SetVertexStream(int location, uint32_t buffer, const VertexStreamLayout& layout)
{
    auto index = static_cast<GLuint>(location);
    // Normalised bytes reach the shader as 0 to 1: 255 reads as 1.0 and 51 as 0.2.
    bool bytes = layout.Type == VertexStreamLayout::Component::UnsignedByteNormalized;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, layout.Components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes ? GL_TRUE : GL_FALSE,
                          layout.StrideBytes, reinterpret_cast<const void*>(layout.OffsetBytes));
    if (layout.Divisor != 0)
        glVertexAttribDivisor(index, static_cast<GLuint>(layout.Divisor));
    // The attribute recorded its buffer in glVertexAttribPointer, so removing this binding does
    // not detach it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void RenderBackend::DisableVertexStream(int location)
{
    glDisableVertexAttribArray(static_cast<GLuint>(location));
}

// Shaders read this value while the stream at that location is disabled. It belongs to the context
// and not to a vertex array, so it survives switching arrays.
void RenderBackend::SetVertexConstant(int location, const Vector4& value)
{
    glVertexAttrib4f(static_cast<GLuint>(location), value.x, value.y, value.z, value.w);
}

// The index buffer binding is stored in the bound vertex array, so that array must be bound first.
void RenderBackend::SetIndexBuffer(uint32_t buffer)
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void RenderBackend::DrawIndexed(MeshTopology topology, int indexCount, bool wideIndices, size_t firstIndex,
                                int baseVertex, int instances)
{
    GLenum type = wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // GL wants a byte offset in the form of a pointer: index 30 starts at byte 60 with 16-bit
    // indices and at byte 120 with 32-bit ones. The base vertex is added after an index is read,
    // so narrow indices can also address vertices beyond 65535.
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * (wideIndices ? 4 : 2));
    // A count of 0 takes the instanced call, which then draws nothing.
    if (instances == 1)
        glDrawElementsBaseVertex(GlTopology(topology), indexCount, type, offset, baseVertex);
    else
        glDrawElementsInstancedBaseVertex(GlTopology(topology), indexCount, type, offset, instances, baseVertex);
}

// Index count, instance count, first index and base vertex come from the buffer at byteOffset,
// which GL requires to be a multiple of 4.
void RenderBackend::DrawIndexedIndirect(MeshTopology topology, bool wideIndices, uint32_t indirectBuffer,
                                        size_t byteOffset)
{
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, indirectBuffer);
    glDrawElementsIndirect(GlTopology(topology), wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(byteOffset)));
}

void RenderBackend::BindStorageBuffer(int binding, uint32_t buffer)
{
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(binding), buffer);
}

void RenderBackend::UseProgram(uint32_t program)
{
    if (gProgram == program)
        return;
    glUseProgram(program);
    gProgram = program;
}

void RenderBackend::DestroyProgram(uint32_t program)
{
    if (program == 0)
        return;
    // GL only marks a program that is still in use and frees it once another one takes its place.
    glDeleteProgram(program);
    // A new program may get the same name.
    if (gProgram == program)
        gProgram = kUnknownProgram;
}

uint32_t RenderBackend::CurrentProgram()
{
    return gProgram == kUnknownProgram ? 0 : gProgram;
}

void RenderBackend::ApplyRenderState(const ResolvedRenderState& s, bool invertCulling)
{
    // Both the state and the culling flag must match, since the front face depends on the flag
    // alone.
    if (gState && *gState == s && gInvertCulling == invertCulling)
        return;
    // Clockwise triangles are front faces here, the reverse of GL's default. The flag swaps this
    // for draws whose winding is flipped, as happens under a mirroring transform.
    glFrontFace(invertCulling ? GL_CCW : GL_CW);
    if (s.Cull == CullMode::Off)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(s.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    // The test stays on even when nothing should be rejected, because GL writes no depth while it
    // is off. A comparison that passes everything still allows depth writes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GlStateTables::Compare(s.ZTest));
    glDepthMask(s.ZWrite ? GL_TRUE : GL_FALSE);
    if (s.Blend)
    {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GlStateTables::Blend(s.SrcBlend), GlStateTables::Blend(s.DstBlend),
                            GlStateTables::Blend(s.SrcBlendAlpha), GlStateTables::Blend(s.DstBlendAlpha));
    }
    else
        glDisable(GL_BLEND);
    glColorMask((s.ColorMask & ColorWriteRed) != 0, (s.ColorMask & ColorWriteGreen) != 0,
                (s.ColorMask & ColorWriteBlue) != 0, (s.ColorMask & ColorWriteAlpha) != 0);
    if (s.OffsetFactor != 0.0f || s.OffsetUnits != 0.0f)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(s.OffsetFactor, s.OffsetUnits);
    }
    else
        glDisable(GL_POLYGON_OFFSET_FILL);
    if (s.Stencil)
    {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GlStateTables::Compare(s.StencilComp), s.StencilRef, s.StencilReadMask);
        glStencilOp(GlStateTables::Stencil(s.StencilFail), GlStateTables::Stencil(s.StencilZFail),
                    GlStateTables::Stencil(s.StencilPass));
        glStencilMask(s.StencilWriteMask);
    }
    else
        glDisable(GL_STENCIL_TEST);
    // Remembered only now that every part has been sent, so the early return above compares
    // against what GL really holds.
    gState = s;
    gInvertCulling = invertCulling;
}

// Gives -1 for a name the linked program does not use. GL silently ignores uniform writes to -1,
// so the result can be passed on unchecked.
int RenderBackend::UniformLocation(uint32_t program, const char* name)
{
    return glGetUniformLocation(program, name);
}

// Uniform setters write to the program in use, so UseProgram has to come first.
void RenderBackend::SetUniform(int location, int value)
{
    glUniform1i(location, value);
}

void RenderBackend::SetUniformUnsigned(int location, uint32_t value)
{
    // GL rejects the signed setter for an unsigned uniform, so these values need a call of their
    // own.
    glUniform1ui(location, value);
}

void RenderBackend::SetUniform(int location, const Vector2& value)
{
    glUniform2f(location, value.x, value.y);
}

void RenderBackend::DispatchCompute(int groupsX, int groupsY, int groupsZ)
{
    glDispatchCompute(static_cast<GLuint>(groupsX), static_cast<GLuint>(groupsY), static_cast<GLuint>(groupsZ));
    // Makes the shader's writes visible to whatever comes next, be it draws, copies or read-back,
    // without the caller naming the use.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

uint32_t RenderBackend::CreateTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return texture;
}

void RenderBackend::DestroyTexture(uint32_t texture)
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void RenderBackend::SetSampling(uint32_t texture, TextureDimension dimension, TextureFormat format, FilterMode filter,
                                TextureWrapMode wrap, int mipCount)
{
    GLenum target = GlFormats::Target(dimension);
    glBindTexture(target, texture);
    bool mips = mipCount > 1;
    // Mipmapped filters are chosen only when there is more than one level. Bilinear then picks the
    // nearest level, while the remaining mode blends between two.
    GLint minFilter = filter == FilterMode::Point      ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                      : filter == FilterMode::Bilinear ? (mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR)
                                                       : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    GLint magFilter = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Float formats other than half are not filterable on every GL ES device.
    if (!GlFormats::IsFilterable(format))
    {
        minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        magFilter = GL_NEAREST;
    }
    GLint glWrap = wrap == TextureWrapMode::Repeat  ? GL_REPEAT
                   : wrap == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                                    : GL_MIRRORED_REPEAT;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, glWrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, glWrap);
    // Names the last level that exists: 5 levels give 4. With GL's much higher default, a texture
    // lacking the full chain down to 1x1 would count as incomplete under a mipmapped filter.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
}

void RenderBackend::UploadTexture2D(uint32_t texture, TextureFormat format, int width, int height, const void* pixels,
                                    bool generateMips)
{
    GlFormat f = GlFormats::Of(format);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding. A row of three R8 pixels is 3 bytes, but the default
    // alignment of 4 would make GL step 4 bytes per row. The default is restored at the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.Internal), width, height, 0, f.Format, f.Type, pixels);
    // GlFormats stores Alpha8 in red, so shaders would read it as a red value; with the swizzle
    // they get (0, 0, 0, alpha).
    if (format == TextureFormat::Alpha8)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ZERO);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ZERO);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ZERO);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    if (generateMips)
        glGenerateMipmap(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// This storage is immutable: the contents may change later, but another size, format or level
// count needs a new texture. The depth argument is the number of layers and counts only for
// arrays.
void RenderBackend::AllocateTextureStorage(uint32_t texture, TextureDimension dimension, TextureFormat format,
                                           int width, int height, int depth, int mipCount)
{
    GlFormat f = GlFormats::Of(format);
    GLenum target = GlFormats::Target(dimension);
    glBindTexture(target, texture);
    if (dimension == TextureDimension::Tex2DArray)
        glTexStorage3D(target, mipCount, f.Internal, width, height, depth);
    else
        glTexStorage2D(target, mipCount, f.Internal, width, height);
}

void RenderBackend::AllocateDepthTexture(uint32_t texture, int width, int height, int depthBits)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, DepthFormat(depthBits, false), width, height);
    // Sampling returns the outcome of a comparison instead of the depth: lit where the reference
    // is less than or equal to the stored value. Shaders need a shadow sampler for it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

void RenderBackend::GenerateMips(uint32_t texture, TextureDimension dimension)
{
    GLenum target = GlFormats::Target(dimension);
    glBindTexture(target, texture);
    glGenerateMipmap(target);
}

// The unit stays active afterwards, so a later upload or sampling change replaces the texture
// bound on that unit.
void RenderBackend::BindTexture(int unit, uint32_t texture, TextureDimension dimension)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GlFormats::Target(dimension), texture);
}

uint32_t RenderBackend::CreateDepthBuffer(int width, int height, int depthBits, bool stencil)
{
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    // A renderbuffer can be attached but not sampled; depth that shaders read comes from
    // AllocateDepthTexture.
    glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depthBits, stencil), width, height);
    return rb;
}

void RenderBackend::DestroyDepthBuffer(uint32_t depthBuffer)
{
    if (depthBuffer != 0)
        glDeleteRenderbuffers(1, &depthBuffer);
}

// Returns 0 when the combination is not usable, with the reason in status. Either way framebuffer
// 0 is bound afterwards, so the caller has to bind its own target again.
uint32_t RenderBackend::CreateFramebuffer(const FramebufferAttachments& a, uint32_t& status)
{
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (a.Color != 0)
    {
        // One layer of an array can only be attached through the layer call; a.Slice is ignored
        // for other shapes.
        if (a.ColorDimension == TextureDimension::Tex2DArray)
            glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, a.Color, a.MipLevel, a.Slice);
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, a.Color, a.MipLevel);
        GLenum buffer = GL_COLOR_ATTACHMENT0;
        glDrawBuffers(1, &buffer);
    }
    else
    {
        // Without a colour attachment, GL is told that no colour is drawn or read; some GL
        // versions otherwise call the framebuffer incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    // Depth textures attach as depth alone, since AllocateDepthTexture picks formats without
    // stencil. A renderbuffer with stencil has to serve both attachments at once.
    if (a.Depth != 0 && a.DepthIsTexture)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, a.Depth, 0);
    else if (a.Depth != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, a.DepthHasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, a.Depth);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    return fbo;
}

void RenderBackend::DestroyFramebuffer(uint32_t framebuffer)
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
}

void RenderBackend::BindFramebuffer(uint32_t framebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void RenderBackend::SetViewport(int x, int y, int width, int height)
{
    glViewport(x, y, width, height);
    // Clear compares this copy with the target's size, so it must follow every glViewport call.
    gViewport[0] = x;
    gViewport[1] = y;
    gViewport[2] = width;
    gViewport[3] = height;
}

// The rectangle is ignored when disabling. GL counts x and y from the lower left corner.
void RenderBackend::SetScissor(bool enabled, int x, int y, int width, int height)
{
    if (!enabled)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

void RenderBackend::Clear(bool color, const Color& value, bool depth, float depthValue, int stencilValue,
                          int targetWidth, int targetHeight)
{
    GLbitfield bits = 0;
    if (color)
    {
        // Write masks apply to clears too, so a mask left by the last render state would keep some
        // channels from being cleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(value.r, value.g, value.b, value.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth)
    {
        // After a state with depth writes off, the depth clear would have no effect without this.
        glDepthMask(GL_TRUE);
        glClearDepthf(depthValue);
        // Stencil is cleared together with depth, so stencilValue matters only when depth is true.
        // ApplyRenderState sets the stencil mask only for states that use stencil, so an older
        // mask could still be in force.
        glStencilMask(0xff);
        glClearStencil(stencilValue);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    // The viewport limits what a clear touches only through the scissor.
    const GLint* viewport = gViewport;
    // A viewport of 512 x 512 at the origin of a 1024 x 1024 target is partial, and the scissor
    // then protects the other three quarters.
    bool partial = viewport[0] != 0 || viewport[1] != 0 || viewport[2] != targetWidth || viewport[3] != targetHeight;
    if (partial)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    if (bits != 0)
        glClear(bits);
    if (partial)
        glDisable(GL_SCISSOR_TEST);
    // The write masks changed behind the state last applied.
    gState.reset();
}

void RenderBackend::BlitToWindow(uint32_t source, int sourceWidth, int sourceHeight, int windowWidth, int windowHeight)
{
    // Reading and drawing are bound separately: colour goes from source to framebuffer 0, the
    // window. Linear filtering smooths the result when the sizes differ.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The output needs four components per pixel: 100 x 50 pixels take 20000 bytes, or 80000 as
// floats. The call returns only once the GPU has drawn the pixels and they are copied.
void RenderBackend::ReadPixels(uint32_t framebuffer, int x, int y, int width, int height, bool floats, void* out)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, floats ? GL_FLOAT : GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

bool RenderBackend::ReadPixelsToBuffer(uint32_t framebuffer, int x, int y, int width, int height, bool floats,
                                       uint32_t buffer)
{
    // With a pack buffer bound, the null passed to glReadPixels means offset 0 in that buffer, so
    // the copy is queued and the call need not wait for the pixels. The buffer must be large
    // enough; a fence tells when it can be read.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    GLint previousRead = 0;
    // The read framebuffer bound before is put back afterwards, so a caller in the middle of a
    // pass keeps its binding.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, floats ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

// Signals once the GPU has completed every command issued before it. The caller owns the fence and
// releases it with DeleteFence.
GpuFence* RenderBackend::InsertFence()
{
    return reinterpret_cast<GpuFence*>(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
}

FenceStatus RenderBackend::WaitFence(GpuFence* fence, uint64_t timeoutNanoseconds)
{
    // The flush bit sends the queued commands to the GPU; a fence still sitting in the queue could
    // otherwise never signal. A timeout of 0 only polls, and a timeout that runs out is reported
    // as Pending.
    GLenum result = glClientWaitSync(reinterpret_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, timeoutNanoseconds);
    if (result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED)
        return FenceStatus::Signalled;
    return result == GL_WAIT_FAILED ? FenceStatus::Failed : FenceStatus::Pending;
}

void RenderBackend::DeleteFence(GpuFence* fence)
{
    if (fence != nullptr)
        glDeleteSync(reinterpret_cast<GLsync>(fence));
}

} // namespace Engine

/*
 * Decides which framebuffer the context draws into and keeps the viewport, the target size and the
 * camera-wide shader values in step with it. SetRenderTarget records its choice in _framebuffer,
 * and FramebufferFor and CopyTexture bind that again after borrowing the framebuffer binding for
 * their own work. SetupCameraProperties runs in a fixed order of target, viewport and matrices,
 * because choosing a target resets the viewport. Blit builds on the same path: it selects the
 * destination, then draws one large triangle with the source supplied as a per-draw texture.
 */
#include "engine/render/pipeline/RenderContext.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/render/gl/BuiltinShaderIds.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Engine
{

namespace
{
// Positions arrive in clip space, so no matrix is applied. The mapping turns x = -1 into u = 0 and
// x = 1 into u = 1; a corner at x = 3 gets u = 2, but that part lies outside the screen.
const char* kBlitVertex = R"(
layout(location = 0) in vec3 a_Position;
out vec2 v_Uv;
void main()
{
    v_Uv = a_Position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
)";
const char* kBlitFragment = R"(
in vec2 v_Uv;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_Uv); }
)";
} // namespace

// Returns a framebuffer with the given texture as colour attachment, or 0 when there is none.
// Render textures supply their own; other textures share one scratch framebuffer, so such a result
// holds only until the next call with another plain texture.
uint32_t RenderContext::FramebufferFor(Texture& texture, int mipLevel, int slice)
{
    if (auto* rt = dynamic_cast<RenderTexture*>(&texture))
        return rt->Framebuffer(mipLevel, slice);
    // Making the texture may bind it on the active unit.
    ForgetBindings();
    GLuint handle = texture.NativeHandle();
    if (handle == 0 || !GraphicsDevice::HasContext())
        return 0;
    // Framebuffer names belong to the context that made them, so a scratch name from an earlier
    // device generation is replaced, not reused.
    if (_scratchFramebuffer == 0 || !GraphicsDevice::IsAlive(_generation))
    {
        _generation = GraphicsDevice::Current();
        glGenFramebuffers(1, &_scratchFramebuffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _scratchFramebuffer);
    // An array texture attaches a single layer; the other branch has no layer to pick and ignores
    // slice.
    if (texture.Dimension() == TextureDimension::Tex2DArray)
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, handle, mipLevel, slice);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, mipLevel);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restores the target SetRenderTarget chose, so a caller asking for a framebuffer does not
    // redirect later draws.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return status == GL_FRAMEBUFFER_COMPLETE ? _scratchFramebuffer : 0;
}

// When no texture or framebuffer can be found it returns early, and the previous target, size and
// viewport stay in force.
void RenderContext::SetRenderTarget(const RenderTargetIdentifier& target)
{
    std::shared_ptr<RenderTexture> texture = target.Texture;
    int mip = target.MipLevel;
    int slice = target.Slice;
    if (target.TargetKind == RenderTargetIdentifier::Kind::CameraTarget)
    {
        // The camera's own target texture wins over the screen target. The identifier's mip and
        // slice are dropped here, as a camera target means the top level.
        texture = _camera != nullptr && _camera->TargetTexture() ? _camera->TargetTexture() : _screenTarget;
        mip = 0;
        slice = 0;
    }
    if (!texture)
    {
        Log::Error("[RenderContext] no render target to draw into");
        return;
    }
    // Making the target's texture and framebuffer binds them behind the material cache.
    ForgetBindings();
    GLuint fbo = texture->Framebuffer(mip, slice);
    if (fbo == 0)
        return;
    _framebuffer = fbo;
    // Each mip halves the size, with a floor of one pixel: a 1024x512 texture is 128x64 at mip 3,
    // and at mip 10 the shift gives 1x0, which becomes 1x1.
    _targetWidth = std::max(1, texture->Width() >> mip);
    _targetHeight = std::max(1, texture->Height() >> mip);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The viewport now covers the whole mip level, so a smaller one has to be set after this call.
    RenderBackend::SetViewport(0, 0, _targetWidth, _targetHeight);
}

void RenderContext::Flush()
{
    RenderBackend::Flush();
}

// The origin is truncated while the size is rounded and kept at one or more: x = 10.7 becomes 10
// and width = 99.5 becomes 100. The recorded target size does not change.
void RenderContext::SetViewport(const Rect& r)
{
    RenderBackend::SetViewport(static_cast<int>(r.x), static_cast<int>(r.y),
                               std::max(1, static_cast<int>(r.width + 0.5f)),
                               std::max(1, static_cast<int>(r.height + 0.5f)));
}

void RenderContext::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth, int stencil)
{
    // Passes the full target size recorded by SetRenderTarget, not the current viewport.
    RenderBackend::Clear(clearColor, color, clearDepth, depth, stencil, _targetWidth, _targetHeight);
}

void RenderContext::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection)
{
    _view = view;
    // Stored as the caller gave it, before the GPU conversion, so SetupCameraProperties can pass
    // it in again without converting it twice.
    _projection = projection;
    const BuiltinShaderIds& ids = BuiltinShaderIds::Get();
    Matrix4x4 gpuProjection = Camera::ToGpuProjection(projection);
    Matrix4x4 inverseView = InverseMatrix(view);
    _cameraValues.SetMatrix(ids.MatrixV, view);
    _cameraValues.SetMatrix(ids.MatrixP, gpuProjection);
    // Matrices act on column vectors, so the view is applied first and the projection second.
    _cameraValues.SetMatrix(ids.MatrixVP, gpuProjection * view);
    _cameraValues.SetMatrix(ids.MatrixInvV, inverseView);
    // Column 3 of the inverse view is its translation, which is the camera's position in world
    // space.
    _cameraValues.SetVector(ids.CameraPosition, Vector4(Vector3(inverseView[3]), 1.0f));
}

// The shadow values join the camera values and stay there until the next call replaces them.
void RenderContext::SetMainLightShadows(const MainLightShadowMaps& maps)
{
    const BuiltinShaderIds& ids = BuiltinShaderIds::Get();
    _cameraValues.SetTexture(ids.MainLightShadowmap, maps.Moving);
    _cameraValues.SetMatrix(ids.MainLightShadowMatrix, maps.WorldToMoving);
    _cameraValues.SetVector(ids.MainLightShadowParams, maps.MovingParams);
    _cameraValues.SetTexture(ids.MainLightStillShadowmap, maps.Still);
    _cameraValues.SetMatrix(ids.MainLightStillShadowMatrix, maps.WorldToStill);
    _cameraValues.SetVector(ids.MainLightStillShadowParams, maps.StillParams);
}

void RenderContext::SetupCameraProperties(Camera& camera, bool keepViewProjection)
{
    // Must be worked out before _camera is overwritten below, or the comparison would hold for
    // every camera. The stored matrices are reused only if this camera was already the current
    // one.
    const bool keep = keepViewProjection && _camera == &camera;
    _camera = &camera;
    // Resolves through _camera, hence after the assignment above.
    SetRenderTarget(RenderTargetIdentifier::CameraTarget());
    Rect pixels = camera.PixelRect();
    SetViewport(pixels);
    // The kept matrices are sent again through the same setter, which also refreshes the values
    // derived from them.
    if (keep)
        SetViewProjectionMatrices(_view, _projection);
    else
        SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    const BuiltinShaderIds& ids = BuiltinShaderIds::Get();
    // An empty pixel rect would otherwise divide by zero below. For 1920x1080 the vector is about
    // (1920, 1080, 1.00052, 1.00093).
    float w = std::max(1.0f, pixels.width);
    float h = std::max(1.0f, pixels.height);
    _cameraValues.SetVector(ids.ScreenParams, Vector4(w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h));
    _cameraValues.SetVector(ids.ProjectionParams,
                            Vector4(1.0f, camera.NearClipPlane(), camera.FarClipPlane(), 1.0f / camera.FarClipPlane()));
}

std::shared_ptr<Mesh> RenderContext::FullscreenTriangle()
{
    if (!_fullscreen)
    {
        _fullscreen = std::make_shared<Mesh>("FullscreenTriangle");
        // The long edge runs from (-1, 3) to (3, -1) and passes through (1, 1), so one triangle
        // covers the whole clip square without the diagonal seam of a quad.
        _fullscreen->SetVertices({{-1.0f, -1.0f, 0.0f}, {-1.0f, 3.0f, 0.0f}, {3.0f, -1.0f, 0.0f}});
        const int indices[] = {0, 1, 2};
        _fullscreen->SetTriangles(indices);
    }
    return _fullscreen;
}

std::shared_ptr<Material> RenderContext::BlitMaterial()
{
    if (!_blitMaterial)
    {
        // Culling, depth writes and the depth test are off, so the copy does not depend on the
        // target's depth contents and leaves them alone.
        RenderState state;
        state.Cull = StateValue::Fixed(static_cast<float>(CullMode::Off));
        state.ZWrite = StateValue::Fixed(0.0f);
        state.ZTest = StateValue::Fixed(static_cast<float>(CompareFunction::Always));
        _blitMaterial =
            std::make_shared<Material>(Shader::FromSource("Hidden/Blit", kBlitVertex, kBlitFragment, state), "Blit");
    }
    return _blitMaterial;
}

// The destination remains the current render target afterwards. A null material selects the
// built-in copy shader.
void RenderContext::Blit(Texture& source, const RenderTargetIdentifier& destination, Material* material, int pass)
{
    // Sampling a texture while drawing into it is undefined in GL, so a direct self-blit is
    // refused before any state changes.
    if (destination.Texture && destination.Texture.get() == &source)
    {
        Log::Error("[RenderContext] cannot blit '{}' onto itself", source.GetName());
        return;
    }
    SetRenderTarget(destination);
    ForgetBindings();
    Material& m = material != nullptr ? *material : *BlitMaterial();
    if (!m.GetShader())
        return;
    const BuiltinShaderIds& ids = BuiltinShaderIds::Get();
    PropertySheet block;
    // The source is shared with the material's own lookup through the object values.
    std::shared_ptr<Texture> keep(std::shared_ptr<Texture>{}, &source);
    // keep points at the source but owns nothing, so dropping it never deletes the texture; the
    // source has to outlive the draw. It is set under two ids so shaders reading either one find
    // it.
    block.SetTexture(ids.MainTex, keep);
    block.SetTexture(ids.BlitTexture, keep);
    // For a 512x256 source this is (1/512, 1/256, 512, 256).
    block.SetVector(ids.MainTexTexelSize,
                    Vector4(1.0f / source.Width(), 1.0f / source.Height(), static_cast<float>(source.Width()),
                            static_cast<float>(source.Height())));
    Matrix4x4 identity(1.0f);
    // Out-of-range passes move to the nearest valid one: with two passes, 5 becomes 1 and -1
    // becomes 0.
    int p = std::clamp(pass, 0, m.GetShader()->PassCount() - 1);
    DrawPass(*FullscreenTriangle(), 0, m, p, &identity, {}, &block);
    ++_stats.Blits;
}

// Copies the colour of mip 0, slice 0. A plain destination receives an unscaled copy, a render
// texture a scaled blit.
void RenderContext::CopyTexture(Texture& source, Texture& destination)
{
    if (&source == &destination)
        return;
    // Binds textures and framebuffers behind the material cache.
    ForgetBindings();
    GLuint read = FramebufferFor(source, 0, 0);
    if (read == 0)
        return;
    // The scratch framebuffer may be in use for the source; copy through the destination's own.
    auto* rt = dynamic_cast<RenderTexture*>(&destination);
    if (rt == nullptr)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        GLuint handle = destination.NativeHandle();
        glBindTexture(GL_TEXTURE_2D, handle);
        // Only the area both textures share is copied: 256x256 into 128x512 moves 128x256 pixels
        // from the lower corner.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, std::min(source.Width(), destination.Width()),
                            std::min(source.Height(), destination.Height()));
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        return;
    }
    // Fetched before the read and draw bindings are set, because creating a framebuffer may change
    // them.
    GLuint draw = rt->Framebuffer(0, 0);
    if (draw == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    // Differing sizes are stretched with nearest sampling, so texels are picked rather than
    // blended.
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, destination.Width(), destination.Height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binding GL_FRAMEBUFFER resets the read and draw bindings together.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

} // namespace Engine

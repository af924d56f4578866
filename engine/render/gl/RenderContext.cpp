#include "engine/render/pipeline/RenderContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/UniformBinder.h"
#include "engine/render/pipeline/CommandBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Engine
{

namespace
{
struct Ids
{
    int ObjectToWorld = Shader::PropertyToID("_ObjectToWorld");
    int WorldToObject = Shader::PropertyToID("_WorldToObject");
    int MatrixV = Shader::PropertyToID("_MatrixV");
    int MatrixP = Shader::PropertyToID("_MatrixP");
    int MatrixVP = Shader::PropertyToID("_MatrixVP");
    int MatrixInvV = Shader::PropertyToID("_MatrixInvV");
    int CameraPosition = Shader::PropertyToID("_WorldSpaceCameraPos");
    int ScreenParams = Shader::PropertyToID("_ScreenParams");
    int ProjectionParams = Shader::PropertyToID("_ProjectionParams");
    int Time = Shader::PropertyToID("_Time");
    int LightDirection = Shader::PropertyToID("_MainLightDirection");
    int LightColor = Shader::PropertyToID("_MainLightColor");
    int Ambient = Shader::PropertyToID("_AmbientColor");
    int FogColor = Shader::PropertyToID("_FogColor");
    int FogParams = Shader::PropertyToID("_FogParams");
    int MainTex = Shader::PropertyToID("_MainTex");
    int BlitTexture = Shader::PropertyToID("_BlitTexture");
    int MainTexTexelSize = Shader::PropertyToID("_MainTex_TexelSize");
};

const Ids& Id()
{
    static const Ids ids;
    return ids;
}

// Most instances one draw call takes; per-instance arrays are split into batches of this size
// (shaders declare their instance arrays with INSTANCE_ARRAY_SIZE elements).
constexpr int kMaxInstancesPerDraw = 128;

GLenum GlCompare(CompareFunction f)
{
    switch (f)
    {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    case CompareFunction::Disabled:
    case CompareFunction::Always:
        break;
    }
    return GL_ALWAYS;
}

GLenum GlStencilOp(StencilOp op)
{
    switch (op)
    {
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    case StencilOp::IncrementSaturate:
        return GL_INCR;
    case StencilOp::DecrementSaturate:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::IncrementWrap:
        return GL_INCR_WRAP;
    case StencilOp::DecrementWrap:
        return GL_DECR_WRAP;
    case StencilOp::Keep:
        break;
    }
    return GL_KEEP;
}

GLenum GlBlend(BlendMode mode)
{
    switch (mode)
    {
    case BlendMode::Zero:
        return GL_ZERO;
    case BlendMode::One:
        return GL_ONE;
    case BlendMode::DstColor:
        return GL_DST_COLOR;
    case BlendMode::SrcColor:
        return GL_SRC_COLOR;
    case BlendMode::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstAlpha:
        return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendMode::SrcAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    case BlendMode::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

template <typename E> E Clamped(float v, int max)
{
    int i = static_cast<int>(v + 0.5f);
    return static_cast<E>(std::clamp(i, 0, max));
}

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

struct RenderContext::DrawItem
{
    const VisibleRenderer* Visible;
    Material* DrawMaterial;
    int SubMesh;
    int MaterialIndex;
    int Queue;
};

RenderContext::RenderContext(RenderWorld& world) : _world(world) {}

RenderContext::~RenderContext()
{
    if (GraphicsDevice::IsAlive(_generation))
    {
        if (_instanceBuffer != 0)
            glDeleteBuffers(1, &_instanceBuffer);
        if (_scratchFramebuffer != 0)
            glDeleteFramebuffers(1, &_scratchFramebuffer);
    }
}

void RenderContext::InvalidateState()
{
    _state.reset();
}

void RenderContext::BeginFrame(float timeSeconds)
{
    _state.reset();
    _stats = {};
    if (!GraphicsDevice::IsAlive(_generation))
    {
        _generation = GraphicsDevice::Current();
        _instanceBuffer = 0;
        _instanceCapacity = 0;
        _scratchFramebuffer = 0;
    }
    const Ids& ids = Id();
    _cameraValues.SetVector(ids.Time,
                            Vector4(timeSeconds / 20.0f, timeSeconds, timeSeconds * 2.0f, timeSeconds * 3.0f));
    Light* sun = _world.MainLight();
    if (sun != nullptr)
    {
        Color c = sun->GetColor() * sun->GetIntensity();
        _cameraValues.SetVector(ids.LightDirection, Vector4(sun->DirectionToLight(), 0.0f));
        _cameraValues.SetVector(ids.LightColor, Vector4(c.r, c.g, c.b, 1.0f));
    }
    else
    {
        _cameraValues.SetVector(ids.LightDirection, Vector4(0.0f, 1.0f, 0.0f, 0.0f));
        _cameraValues.SetVector(ids.LightColor, Vector4(0.0f));
    }
    const RenderSettings& settings = _world.Settings();
    _cameraValues.SetColor(ids.Ambient, settings.AmbientColor);
    _cameraValues.SetColor(ids.FogColor, settings.FogColor);
    float range = std::max(0.001f, settings.FogEnd - settings.FogStart);
    // x: fog on, y: start, z: 1 / (end - start)
    _cameraValues.SetVector(ids.FogParams, Vector4(settings.Fog ? 1.0f : 0.0f, settings.FogStart, 1.0f / range, 0.0f));
    _invertCulling = settings.InvertCulling;
}

uint32_t RenderContext::FramebufferFor(Texture& texture, int mipLevel, int slice)
{
    if (auto* rt = dynamic_cast<RenderTexture*>(&texture))
        return rt->Framebuffer(mipLevel, slice);
    GLuint handle = texture.NativeHandle();
    if (handle == 0 || !GraphicsDevice::HasContext())
        return 0;
    if (_scratchFramebuffer == 0 || !GraphicsDevice::IsAlive(_generation))
    {
        _generation = GraphicsDevice::Current();
        glGenFramebuffers(1, &_scratchFramebuffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _scratchFramebuffer);
    if (texture.Dimension() == TextureDimension::Tex2DArray)
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, handle, mipLevel, slice);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, mipLevel);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return status == GL_FRAMEBUFFER_COMPLETE ? _scratchFramebuffer : 0;
}

void RenderContext::SetRenderTarget(const RenderTargetIdentifier& target)
{
    std::shared_ptr<RenderTexture> texture = target.Texture;
    int mip = target.MipLevel;
    int slice = target.Slice;
    if (target.TargetKind == RenderTargetIdentifier::Kind::CameraTarget)
    {
        texture = _camera != nullptr && _camera->TargetTexture() ? _camera->TargetTexture() : _screenTarget;
        mip = 0;
        slice = 0;
    }
    if (!texture)
    {
        Log::Error("[RenderContext] no render target to draw into");
        return;
    }
    GLuint fbo = texture->Framebuffer(mip, slice);
    if (fbo == 0)
        return;
    _framebuffer = fbo;
    _targetWidth = std::max(1, texture->Width() >> mip);
    _targetHeight = std::max(1, texture->Height() >> mip);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, _targetWidth, _targetHeight);
}

void RenderContext::SetViewport(const Rect& r)
{
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), std::max(1, static_cast<GLsizei>(r.width + 0.5f)),
               std::max(1, static_cast<GLsizei>(r.height + 0.5f)));
}

void RenderContext::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth, int stencil)
{
    GLbitfield bits = 0;
    if (clearColor)
    {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth)
    {
        glDepthMask(GL_TRUE);
        glClearDepthf(depth);
        glStencilMask(0xff);
        glClearStencil(stencil);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    // The viewport limits what a clear touches only through the scissor.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool partial = viewport[0] != 0 || viewport[1] != 0 || viewport[2] != _targetWidth || viewport[3] != _targetHeight;
    if (partial)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    if (bits != 0)
        glClear(bits);
    if (partial)
        glDisable(GL_SCISSOR_TEST);
    _state.reset();
}

void RenderContext::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection)
{
    const Ids& ids = Id();
    Matrix4x4 gpuProjection = Camera::ToGpuProjection(projection);
    Matrix4x4 inverseView = InverseMatrix(view);
    _cameraValues.SetMatrix(ids.MatrixV, view);
    _cameraValues.SetMatrix(ids.MatrixP, gpuProjection);
    _cameraValues.SetMatrix(ids.MatrixVP, gpuProjection * view);
    _cameraValues.SetMatrix(ids.MatrixInvV, inverseView);
    _cameraValues.SetVector(ids.CameraPosition, Vector4(Vector3(inverseView[3]), 1.0f));
}

void RenderContext::SetupCameraProperties(Camera& camera)
{
    _camera = &camera;
    SetRenderTarget(RenderTargetIdentifier::CameraTarget());
    Rect pixels = camera.PixelRect();
    SetViewport(pixels);
    SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    const Ids& ids = Id();
    float w = std::max(1.0f, pixels.width);
    float h = std::max(1.0f, pixels.height);
    _cameraValues.SetVector(ids.ScreenParams, Vector4(w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h));
    _cameraValues.SetVector(ids.ProjectionParams,
                            Vector4(1.0f, camera.NearClipPlane(), camera.FarClipPlane(), 1.0f / camera.FarClipPlane()));
}

const PropertyValue* RenderContext::Lookup(int id, const Material& material, const PropertySheet* block) const
{
    if (const PropertyValue* v = _objectValues.Find(id))
        return v;
    if (block != nullptr)
        if (const PropertyValue* v = block->Find(id))
            return v;
    if (const PropertyValue* v = material.Values().Find(id))
        return v;
    if (const PropertyValue* v = _cameraValues.Find(id))
        return v;
    if (const PropertyValue* v = _world.Globals().Find(id))
        return v;
    if (material.GetShader())
        if (const ShaderProperty* p = material.GetShader()->FindProperty(id))
            return &p->Default;
    return nullptr;
}

ResolvedRenderState RenderContext::Resolve(const RenderState& s, const Material& material,
                                           const PropertySheet* block) const
{
    auto value = [&](const StateValue& v)
    {
        if (v.PropertyId < 0)
            return v.Value;
        const PropertyValue* p = Lookup(v.PropertyId, material, block);
        if (p == nullptr)
            return v.Value;
        if (const float* f = std::get_if<float>(p))
            return *f;
        if (const int* i = std::get_if<int>(p))
            return static_cast<float>(*i);
        return v.Value;
    };
    ResolvedRenderState r;
    r.Cull = Clamped<CullMode>(value(s.Cull), 2);
    r.ZWrite = value(s.ZWrite) > 0.5f;
    r.ZTest = Clamped<CompareFunction>(value(s.ZTest), 8);
    r.Blend = s.Blend;
    r.SrcBlend = Clamped<BlendMode>(value(s.SrcBlend), 10);
    r.DstBlend = Clamped<BlendMode>(value(s.DstBlend), 10);
    r.SrcBlendAlpha = Clamped<BlendMode>(value(s.SrcBlendAlpha), 10);
    r.DstBlendAlpha = Clamped<BlendMode>(value(s.DstBlendAlpha), 10);
    // One/Zero is the same as no blending.
    if (r.Blend && r.SrcBlend == BlendMode::One && r.DstBlend == BlendMode::Zero && r.SrcBlendAlpha == BlendMode::One &&
        r.DstBlendAlpha == BlendMode::Zero)
        r.Blend = false;
    r.ColorMask = static_cast<uint8_t>(std::clamp(static_cast<int>(value(s.ColorMask) + 0.5f), 0, 15));
    r.OffsetFactor = s.OffsetFactor;
    r.OffsetUnits = s.OffsetUnits;
    r.Stencil = s.Stencil;
    if (r.Stencil)
    {
        r.StencilRef = static_cast<uint8_t>(std::clamp(static_cast<int>(value(s.StencilRef) + 0.5f), 0, 255));
        r.StencilReadMask = static_cast<uint8_t>(std::clamp(static_cast<int>(value(s.StencilReadMask) + 0.5f), 0, 255));
        r.StencilWriteMask =
            static_cast<uint8_t>(std::clamp(static_cast<int>(value(s.StencilWriteMask) + 0.5f), 0, 255));
        r.StencilComp = Clamped<CompareFunction>(value(s.StencilComp), 8);
        r.StencilPass = Clamped<StencilOp>(value(s.StencilPass), 7);
        r.StencilFail = Clamped<StencilOp>(value(s.StencilFail), 7);
        r.StencilZFail = Clamped<StencilOp>(value(s.StencilZFail), 7);
    }
    return r;
}

void RenderContext::ApplyState(const ResolvedRenderState& s)
{
    if (_state && *_state == s)
        return;
    glFrontFace(_invertCulling ? GL_CCW : GL_CW);
    if (s.Cull == CullMode::Off)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(s.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GlCompare(s.ZTest));
    glDepthMask(s.ZWrite ? GL_TRUE : GL_FALSE);
    if (s.Blend)
    {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GlBlend(s.SrcBlend), GlBlend(s.DstBlend), GlBlend(s.SrcBlendAlpha),
                            GlBlend(s.DstBlendAlpha));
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
        glStencilFunc(GlCompare(s.StencilComp), s.StencilRef, s.StencilReadMask);
        glStencilOp(GlStencilOp(s.StencilFail), GlStencilOp(s.StencilZFail), GlStencilOp(s.StencilPass));
        glStencilMask(s.StencilWriteMask);
    }
    else
        glDisable(GL_STENCIL_TEST);
    _state = s;
}

Texture* RenderContext::DefaultTexture(const Shader& shader, int id)
{
    const ShaderProperty* p = shader.FindProperty(id);
    std::string name = p != nullptr ? p->DefaultTexture : std::string("white");
    auto texture = _world.Assets().BuiltinTexture(name);
    if (!texture)
        texture = _world.Assets().BuiltinTexture("white");
    return texture.get();
}

void RenderContext::DrawPass(Mesh& mesh, int subMesh, Material& material, int pass, const Matrix4x4* matrix,
                             std::span<const Matrix4x4> instances, const PropertySheet* block)
{
    Shader& shader = *material.GetShader();
    const ShaderPass& shaderPass = shader.GetPass(pass);
    if (!material.GetShaderPassEnabled(shaderPass.LightMode))
        return;
    bool instanced = matrix == nullptr;
    std::vector<std::string> keywords = material.ShaderKeywords();
    for (const std::string& k : _world.GlobalKeywords())
        keywords.push_back(k);
    if (instanced)
        keywords.emplace_back("INSTANCING_ON");
    ShaderProgram* program = shader.GetProgram(pass, keywords);
    if (program == nullptr)
        return;
    if (!mesh.BindForDraw())
        return;
    glUseProgram(program->Handle());
    ApplyState(Resolve(shaderPass.State, material, block));
    const Ids& ids = Id();
    auto lookup = [&](int id) { return Lookup(id, material, block); };
    auto defaults = [&](int id) { return DefaultTexture(shader, id); };
    const SubMeshDescriptor& d = mesh.GetSubMesh(subMesh);
    int trianglesPerDraw = d.Topology == MeshTopology::Triangles ? d.IndexCount / 3 : 0;
    if (!instanced)
    {
        _objectValues.SetMatrix(ids.ObjectToWorld, *matrix);
        _objectValues.SetMatrix(ids.WorldToObject, InverseMatrix(*matrix));
        bool ok = UniformBinder::Bind(*program, lookup, defaults);
        _objectValues.Clear();
        if (!ok)
            return;
        mesh.DrawSubMesh(subMesh, 1);
        ++_stats.DrawCalls;
        _stats.Triangles += trianglesPerDraw;
        return;
    }
    if (_instanceBuffer == 0)
        glGenBuffers(1, &_instanceBuffer);
    size_t bytes = instances.size() * sizeof(Matrix4x4);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    if (bytes > _instanceCapacity)
    {
        _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Per-instance arrays go in batches: each draw sees its slice from element 0.
    PropertySheet slice;
    for (size_t first = 0; first < instances.size(); first += kMaxInstancesPerDraw)
    {
        size_t count = std::min<size_t>(kMaxInstancesPerDraw, instances.size() - first);
        slice.Clear();
        if (block != nullptr)
            for (const auto& [id, value] : block->Values())
            {
                if (const auto* fa = std::get_if<std::vector<float>>(&value))
                {
                    std::vector<float> part(count, 0.0f);
                    for (size_t i = 0; i < count && first + i < fa->size(); ++i)
                        part[i] = (*fa)[first + i];
                    slice.SetFloatArray(id, std::move(part));
                }
                else if (const auto* va = std::get_if<std::vector<Vector4>>(&value))
                {
                    std::vector<Vector4> part(count, Vector4(0.0f));
                    for (size_t i = 0; i < count && first + i < va->size(); ++i)
                        part[i] = (*va)[first + i];
                    slice.SetVectorArray(id, std::move(part));
                }
            }
        // Instance arrays nobody filled read white, so instanced shaders draw plain colours.
        for (const ShaderProgram::Uniform& u : program->Uniforms())
            if (u.ArraySize > 1 && u.GlType == GL_FLOAT_VEC4 && !slice.Has(u.PropertyId) &&
                lookup(u.PropertyId) == nullptr)
                slice.SetVectorArray(u.PropertyId, std::vector<Vector4>(count, Vector4(1.0f)));
        auto batchLookup = [&](int id) -> const PropertyValue*
        {
            if (const PropertyValue* v = slice.Find(id))
                return v;
            return lookup(id);
        };
        if (!UniformBinder::Bind(*program, batchLookup, defaults))
            return;
        mesh.BindInstanceMatrices(_instanceBuffer, first * sizeof(Matrix4x4));
        mesh.DrawSubMesh(subMesh, static_cast<int>(count));
        ++_stats.DrawCalls;
        ++_stats.InstancedDraws;
        _stats.InstancesDrawn += static_cast<int>(count);
        _stats.Triangles += trianglesPerDraw * static_cast<int>(count);
    }
}

void RenderContext::DrawMesh(Mesh& mesh, const Matrix4x4& matrix, Material& material, int subMesh, int pass,
                             const MaterialPropertyBlock* properties)
{
    if (!material.GetShader() || subMesh < 0 || subMesh >= mesh.SubMeshCount())
        return;
    const PropertySheet* block = properties != nullptr ? &properties->Values() : nullptr;
    int passes = material.GetShader()->PassCount();
    if (pass >= passes)
    {
        Log::Error("[RenderContext] material '{}' has no pass {}", material.GetName(), pass);
        return;
    }
    for (int p = pass < 0 ? 0 : pass; p < (pass < 0 ? passes : pass + 1); ++p)
        DrawPass(mesh, subMesh, material, p, &matrix, {}, block);
}

void RenderContext::DrawMeshInstanced(Mesh& mesh, int subMesh, Material& material, int pass,
                                      std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties)
{
    if (!material.GetShader() || subMesh < 0 || subMesh >= mesh.SubMeshCount() || matrices.empty())
        return;
    const PropertySheet* block = properties != nullptr ? &properties->Values() : nullptr;
    int passes = material.GetShader()->PassCount();
    if (pass >= passes)
    {
        Log::Error("[RenderContext] material '{}' has no pass {}", material.GetName(), pass);
        return;
    }
    for (int p = pass < 0 ? 0 : pass; p < (pass < 0 ? passes : pass + 1); ++p)
        DrawPass(mesh, subMesh, material, p, nullptr, matrices, block);
}

void RenderContext::DrawRenderer(Renderer& renderer, Material& material, int subMesh, int pass)
{
    if (_camera == nullptr)
        return;
    RendererDrawData data;
    if (!renderer.PrepareDraw(*_camera, data) || data.DrawMesh == nullptr)
        return;
    if (subMesh < 0 || subMesh >= data.DrawMesh->SubMeshCount())
        return;
    const MaterialPropertyBlock* block = renderer.PropertyBlockFor(subMesh);
    DrawMesh(*data.DrawMesh, data.LocalToWorld, material, subMesh, pass, block);
}

void RenderContext::DrawRenderers(const CullingResults& culling, const DrawingSettings& drawing,
                                  const FilteringSettings& filtering)
{
    std::vector<DrawItem> items;
    for (const VisibleRenderer& v : culling.Visible)
    {
        Renderer& r = *v.Target;
        if (v.Draw.DrawMesh == nullptr)
            continue;
        if ((filtering.LayerMask & (1u << r.GetGameObject().GetLayer())) == 0 ||
            (filtering.RenderingLayerMask & r.RenderingLayerMask()) == 0)
            continue;
        const auto& materials = r.SharedMaterials();
        int subMeshes = v.Draw.DrawMesh->SubMeshCount();
        if (subMeshes == 0)
            continue;
        for (size_t m = 0; m < materials.size(); ++m)
        {
            Material* material = materials[m].get();
            if (material == nullptr || !material->GetShader())
                continue;
            int queue = material->RenderQueue();
            if (queue < filtering.Queues.Lower || queue > filtering.Queues.Upper)
                continue;
            items.push_back({&v, material, std::min(static_cast<int>(m), subMeshes - 1), static_cast<int>(m), queue});
        }
    }
    if (drawing.Sorting == SortingCriteria::CommonOpaque)
        std::stable_sort(items.begin(), items.end(),
                         [](const DrawItem& a, const DrawItem& b)
                         {
                             if (a.Queue != b.Queue)
                                 return a.Queue < b.Queue;
                             if (a.Visible->Target->SortingOrder() != b.Visible->Target->SortingOrder())
                                 return a.Visible->Target->SortingOrder() < b.Visible->Target->SortingOrder();
                             if (a.DrawMaterial->GetShader() != b.DrawMaterial->GetShader())
                                 return a.DrawMaterial->GetShader() < b.DrawMaterial->GetShader();
                             if (a.DrawMaterial != b.DrawMaterial)
                                 return a.DrawMaterial < b.DrawMaterial;
                             return a.Visible->Distance < b.Visible->Distance;
                         });
    else if (drawing.Sorting == SortingCriteria::CommonTransparent)
        std::stable_sort(items.begin(), items.end(),
                         [](const DrawItem& a, const DrawItem& b)
                         {
                             if (a.Queue != b.Queue)
                                 return a.Queue < b.Queue;
                             if (a.Visible->Target->SortingOrder() != b.Visible->Target->SortingOrder())
                                 return a.Visible->Target->SortingOrder() < b.Visible->Target->SortingOrder();
                             return a.Visible->Distance > b.Visible->Distance;
                         });
    for (const DrawItem& item : items)
    {
        const MaterialPropertyBlock* properties = item.Visible->Target->PropertyBlockFor(item.MaterialIndex);
        const PropertySheet* block = properties != nullptr ? &properties->Values() : nullptr;
        Mesh& mesh = *item.Visible->Draw.DrawMesh;
        if (drawing.OverrideMaterial)
        {
            Material& o = *drawing.OverrideMaterial;
            if (o.GetShader() && drawing.OverridePass >= 0 && drawing.OverridePass < o.GetShader()->PassCount())
                DrawPass(mesh, item.SubMesh, o, drawing.OverridePass, &item.Visible->Draw.LocalToWorld, {}, block);
            continue;
        }
        Shader& shader = *item.DrawMaterial->GetShader();
        for (int p = 0; p < shader.PassCount(); ++p)
        {
            const std::string& mode = shader.GetPass(p).LightMode;
            if (std::find(drawing.LightModes.begin(), drawing.LightModes.end(), mode) == drawing.LightModes.end())
                continue;
            DrawPass(mesh, item.SubMesh, *item.DrawMaterial, p, &item.Visible->Draw.LocalToWorld, {}, block);
        }
    }
}

std::shared_ptr<Mesh> RenderContext::FullscreenTriangle()
{
    if (!_fullscreen)
    {
        _fullscreen = std::make_shared<Mesh>("FullscreenTriangle");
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
        RenderState state;
        state.Cull = StateValue::Fixed(static_cast<float>(CullMode::Off));
        state.ZWrite = StateValue::Fixed(0.0f);
        state.ZTest = StateValue::Fixed(static_cast<float>(CompareFunction::Always));
        _blitMaterial =
            std::make_shared<Material>(Shader::FromSource("Hidden/Blit", kBlitVertex, kBlitFragment, state), "Blit");
    }
    return _blitMaterial;
}

void RenderContext::Blit(Texture& source, const RenderTargetIdentifier& destination, Material* material, int pass)
{
    if (destination.Texture && destination.Texture.get() == &source)
    {
        Log::Error("[RenderContext] cannot blit '{}' onto itself", source.GetName());
        return;
    }
    SetRenderTarget(destination);
    Material& m = material != nullptr ? *material : *BlitMaterial();
    if (!m.GetShader())
        return;
    const Ids& ids = Id();
    PropertySheet block;
    // The source is shared with the material's own lookup through the object values.
    std::shared_ptr<Texture> keep(std::shared_ptr<Texture>{}, &source);
    block.SetTexture(ids.MainTex, keep);
    block.SetTexture(ids.BlitTexture, keep);
    block.SetVector(ids.MainTexTexelSize,
                    Vector4(1.0f / source.Width(), 1.0f / source.Height(), static_cast<float>(source.Width()),
                            static_cast<float>(source.Height())));
    Matrix4x4 identity(1.0f);
    int p = std::clamp(pass, 0, m.GetShader()->PassCount() - 1);
    DrawPass(*FullscreenTriangle(), 0, m, p, &identity, {}, &block);
    ++_stats.Blits;
}

void RenderContext::CopyTexture(Texture& source, Texture& destination)
{
    if (&source == &destination)
        return;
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
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, std::min(source.Width(), destination.Width()),
                            std::min(source.Height(), destination.Height()));
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        return;
    }
    GLuint draw = rt->Framebuffer(0, 0);
    if (draw == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, destination.Width(), destination.Height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& commands)
{
    for (const Command& command : commands.CommandList())
    {
        std::visit(
            [&](const auto& c)
            {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, Commands::SetRenderTarget>)
                    SetRenderTarget(c.Target);
                else if constexpr (std::is_same_v<T, Commands::ClearRenderTarget>)
                    ClearRenderTarget(c.ClearDepth, c.ClearColor, c.BackgroundColor, c.Depth, c.Stencil);
                else if constexpr (std::is_same_v<T, Commands::SetViewport>)
                    SetViewport(c.PixelRect);
                else if constexpr (std::is_same_v<T, Commands::SetViewProjection>)
                    SetViewProjectionMatrices(c.View, c.Projection);
                else if constexpr (std::is_same_v<T, Commands::SetupCameraProperties>)
                {
                    if (c.TargetCamera != nullptr)
                        SetupCameraProperties(*c.TargetCamera);
                }
                else if constexpr (std::is_same_v<T, Commands::DrawMesh>)
                {
                    if (c.DrawnMesh && c.DrawMaterial)
                        DrawMesh(*c.DrawnMesh, c.Matrix, *c.DrawMaterial, c.SubMesh, c.Pass, c.Properties.get());
                }
                else if constexpr (std::is_same_v<T, Commands::DrawMeshInstanced>)
                {
                    if (c.DrawnMesh && c.DrawMaterial)
                        DrawMeshInstanced(*c.DrawnMesh, c.SubMesh, *c.DrawMaterial, c.Pass, c.Matrices,
                                          c.Properties.get());
                }
                else if constexpr (std::is_same_v<T, Commands::DrawRenderer>)
                {
                    if (Renderer* r = c.Target.Get(); r != nullptr && c.DrawMaterial)
                        DrawRenderer(*r, *c.DrawMaterial, c.SubMesh, c.Pass);
                }
                else if constexpr (std::is_same_v<T, Commands::Blit>)
                {
                    if (c.Source)
                        Blit(*c.Source, c.Destination, c.BlitMaterial.get(), c.Pass);
                }
                else if constexpr (std::is_same_v<T, Commands::CopyTexture>)
                {
                    if (c.Source && c.Destination)
                        CopyTexture(*c.Source, *c.Destination);
                }
                else if constexpr (std::is_same_v<T, Commands::SetGlobal>)
                {
                    PropertySheet& globals = _world.Globals();
                    std::visit(
                        [&](const auto& v)
                        {
                            using V = std::decay_t<decltype(v)>;
                            if constexpr (std::is_same_v<V, float>)
                                globals.SetFloat(c.Id, v);
                            else if constexpr (std::is_same_v<V, int>)
                                globals.SetInt(c.Id, v);
                            else if constexpr (std::is_same_v<V, Vector4>)
                                globals.SetVector(c.Id, v);
                            else if constexpr (std::is_same_v<V, Matrix4x4>)
                                globals.SetMatrix(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::shared_ptr<Texture>>)
                                globals.SetTexture(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::shared_ptr<GraphicsBuffer>>)
                                globals.SetBuffer(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::vector<float>>)
                                globals.SetFloatArray(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::vector<Vector4>>)
                                globals.SetVectorArray(c.Id, v);
                            else
                                globals.SetMatrixArray(c.Id, v);
                        },
                        c.Value);
                }
                else if constexpr (std::is_same_v<T, Commands::SetGlobalKeyword>)
                {
                    if (c.Enabled)
                        _world.EnableGlobalKeyword(c.Keyword);
                    else
                        _world.DisableGlobalKeyword(c.Keyword);
                }
                else if constexpr (std::is_same_v<T, Commands::SetComputeValue>)
                {
                    if (!c.Shader)
                        return;
                    if (const auto* b = std::get_if<std::shared_ptr<GraphicsBuffer>>(&c.Value))
                        c.Shader->SetBuffer(c.Kernel, c.Id, *b);
                    else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&c.Value))
                        c.Shader->SetTexture(c.Kernel, c.Id, *t);
                    else if (const auto* f = std::get_if<float>(&c.Value))
                        c.Shader->SetFloat(c.Id, *f);
                    else if (const auto* i = std::get_if<int>(&c.Value))
                        c.Shader->SetInt(c.Id, *i);
                    else if (const auto* v = std::get_if<Vector4>(&c.Value))
                        c.Shader->SetVector(c.Id, *v);
                    else if (const auto* m = std::get_if<Matrix4x4>(&c.Value))
                        c.Shader->SetMatrix(Shader::IDToName(c.Id), *m);
                }
                else if constexpr (std::is_same_v<T, Commands::SetComputeKeyword>)
                {
                    if (c.Shader)
                        c.Shader->SetKeyword(c.Keyword, c.Enabled);
                }
                else if constexpr (std::is_same_v<T, Commands::DispatchCompute>)
                {
                    if (c.Shader && c.Shader->Dispatch(c.Kernel, c.X, c.Y, c.Z))
                        ++_stats.ComputeDispatches;
                }
                else if constexpr (std::is_same_v<T, Commands::SetBufferData>)
                {
                    if (c.Buffer)
                        c.Buffer->SetBytes(c.Bytes, c.DestinationElement);
                }
                else if constexpr (std::is_same_v<T, Commands::RequestReadback>)
                {
                    if (_readback == nullptr)
                        Log::Error("[RenderContext] read-backs need a running renderer");
                    else if (c.Buffer)
                        _readback->Request(c.Buffer, c.Callback);
                    else
                        _readback->Request(c.Source, c.MipLevel, c.Callback);
                }
                else if constexpr (std::is_same_v<T, Commands::InvokeCallback>)
                {
                    if (c.Callback)
                        c.Callback();
                }
            },
            command);
    }
    // Commands may have bound programs and buffers behind the cache's back.
    _state.reset();
}

} // namespace Engine

/*
 * Turns requests to draw meshes and renderers into GL draws, all of which end in DrawPass. The
 * entries that call ForgetBindings drop the remembered GL bindings first and then work through the
 * Now variants, or in DrawRenderers through a filtered, sorted and grouped item list. DrawPass
 * takes the pass's render state from the material's bake, binds mesh and values, and draws one
 * matrix or batches of instances. Lookup decides which sheet supplies a value, for uniforms and
 * render state alike. The remembered material and mesh, the slice slots and the scratch vectors
 * are members reused from draw to draw, so their contents hold only until the next use.
 */
#include "engine/render/pipeline/RenderContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/gl/BuiltinShaderIds.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/UniformBinder.h"
#include "engine/render/internal/StableSort.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Engine
{

namespace
{
// Most instances one draw call takes; per-instance arrays are split into batches of this size
// (shaders declare their instance arrays with INSTANCE_ARRAY_SIZE elements).
constexpr int kMaxInstancesPerDraw = 128;

// Turns a float property into an enum whose values run from 0 to `max`. Adding a half before
// truncation rounds to the nearest step, so 1.6 becomes 2; the clamp then brings strays into
// range, so with a max of 8 both 9 and 12 give 8 and -3 gives 0.
template <typename E> E Clamped(float v, int max)
{
    int i = static_cast<int>(v + 0.5f);
    return static_cast<E>(std::clamp(i, 0, max));
}

// True when `f` holds for a material property the render state reads.
template <typename F> bool AnyStateProperty(const RenderState& s, F&& f)
{
    // Must list every field that Resolve reads through its property lookup. One left out would let
    // a bake miss a changed camera or global value, and let a block's override of that field go
    // unnoticed. Blend, Stencil and the offsets are absent because Resolve copies them as they
    // are.
    for (const StateValue* v : {&s.Cull, &s.ZWrite, &s.ZTest, &s.SrcBlend, &s.DstBlend, &s.SrcBlendAlpha,
                                &s.DstBlendAlpha, &s.ColorMask, &s.StencilRef, &s.StencilReadMask, &s.StencilWriteMask,
                                &s.StencilComp, &s.StencilPass, &s.StencilFail, &s.StencilZFail})
        if (v->PropertyId >= 0 && f(v->PropertyId))
            return true;
    return false;
}

// A kept per-instance array slot, made to hold `count` values of `fill`: the slot keeps its storage between batches.
template <typename T> std::vector<T>& ArraySlot(PropertyValue& slot, size_t count, const T& fill)
{
    // The slot may last have held an array of the other element type; only then is the vector
    // replaced and its storage lost.
    if (!std::holds_alternative<std::vector<T>>(slot))
        slot = std::vector<T>();
    auto& part = std::get<std::vector<T>>(slot);
    // Overwrites all elements, so nothing of an earlier batch shows through where the caller has
    // fewer values than `count`.
    part.assign(count, fill);
    return part;
}

// How big things look through one camera, for picking a mesh's screen-size level.
struct ScreenScale
{
    Matrix4x4 ViewProjection{1.0f};
    // Half the target height in pixels, because clip y runs from -1 to 1 over the full height: at
    // 1080 pixels one clip unit covers 540.
    float HalfHeight = 0.0f;
    float FocalX = 0.0f; // clip x (and y) per metre sideways at depth 1
    float FocalY = 0.0f;
    bool Perspective = true;

    explicit ScreenScale(const Camera& camera)
        : ScreenScale(camera.ViewProjectionMatrix(), static_cast<float>(camera.PixelHeight()))
    {
    }

    // Takes the matrix directly, for lists whose detail is to be judged through another view than
    // the current camera's.
    ScreenScale(const Matrix4x4& viewProjection, float heightPixels)
        : ViewProjection(viewProjection), HalfHeight(heightPixels * 0.5f)
    {
        const Matrix4x4& m = ViewProjection;
        // Matrices are indexed column first, so this gathers the x row. Its length, unlike its
        // single elements, does not change when the view turns, so it gives the focal scale
        // without needing the projection on its own.
        FocalX = Magnitude(Vector3(m[0][0], m[1][0], m[2][0]));
        FocalY = Magnitude(Vector3(m[0][1], m[1][1], m[2][1]));
        // Clip w is the view depth in a perspective and 1 in an orthographic projection.
        Perspective = m[0][3] != 0.0f || m[1][3] != 0.0f || m[2][3] != 0.0f;
    }

    // Pixels one object unit of `mesh` drawn at `matrix` spans at most: taken at the near side of
    // its bounds and grown by the stretch a wide perspective gives things away from the centre.
    float PixelsPerUnit(const Mesh& mesh, const Matrix4x4& matrix) const
    {
        // The longest of the matrix's three axis columns is the largest stretch it applies: axis
        // scales of 1, 3 and 2 give 3.
        float scale = std::sqrt(std::max(
            {SqrMagnitude(Vector3(matrix[0])), SqrMagnitude(Vector3(matrix[1])), SqrMagnitude(Vector3(matrix[2]))}));
        // Without perspective, size on screen does not depend on depth, so neither the bounds nor
        // the position matter.
        if (!Perspective)
            return scale * FocalY * HalfHeight;
        const Bounds& bounds = mesh.GetBounds();
        Vector4 clip = ViewProjection * (matrix * Vector4(bounds.center, 1.0f));
        // A generous radius: the offset of the bounds' centre is added although `clip` is already
        // taken at that centre, so the estimate errs towards larger on screen. A centre 1 unit
        // from the origin with extents of length 2 and a scale of 3 reaches 9.
        float reach = (Magnitude(bounds.center) + Magnitude(bounds.extents)) * scale;
        // Wholly behind the eye it covers no pixel (a pass that draws without culling, an outline).
        if (clip.w + reach <= 0.0f)
            return 0.0f;
        float nearest = clip.w - reach;
        // The near side touches or passes the eye, where the size has no upper limit. Past this
        // test clip.w is greater than `reach` and so above zero, which the divisions below rely
        // on.
        if (nearest <= 1e-3f || FocalX <= 0.0f || FocalY <= 0.0f)
            return std::numeric_limits<float>::infinity();
        // Dividing the screen position by the focal scale gives the sideways slope of the view
        // ray. The cap of 2, twice the distance from the centre to the screen edge, keeps objects
        // far off screen from growing without bound.
        float x = std::min(std::abs(clip.x / clip.w), 2.0f) / FocalX;
        float y = std::min(std::abs(clip.y / clip.w), 2.0f) / FocalY;
        // With scale 1, FocalY 1, HalfHeight 540 and the near side at depth 10, a centred mesh
        // gets 54 pixels per unit. At a slope of 1 to the side the last factor is 2, giving 108.
        return scale * FocalY * HalfHeight / nearest * (1.0f + x * x + y * y);
    }
};
} // namespace

// Finds a property by asking the sources from the most specific to the most general: block,
// material, camera, globals, then the shader's declared default. The first source that has the id
// wins whatever type it holds; a value of the wrong type does not send the search on. Returns null
// when none of them knows the id.
const PropertyValue* RenderContext::Lookup(int id, const Material& material, const PropertySheet* block) const
{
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

// Replaces the property references in a pass's state with numbers and forces them into range, so
// the backend receives enum values within the limits given here. Bake calls it without a block,
// StateFor with one.
ResolvedRenderState RenderContext::Resolve(const RenderState& s, const Material& material,
                                           const PropertySheet* block) const
{
    // A state value is either a literal or a property reference, told apart by a negative id. The
    // literal also serves as the fallback when the property is found nowhere or holds something
    // other than a float or an int, such as a vector.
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
    // Switches are stored as numbers, and anything above one half counts as on.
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
    // With stencil off, the fields below keep the defaults of ResolvedRenderState and their
    // properties are not looked up.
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

// Supplies the texture for a sampler that has no value of its own. The property's ready-made id is
// preferred, and its texture name is turned into an id only when that is negative. An undeclared
// property, or a default that is not among the built-in textures, falls back to white.
Texture* RenderContext::DefaultTexture(const Shader& shader, int id)
{
    const ShaderProperty* p = shader.FindProperty(id);
    Texture* texture = nullptr;
    if (p != nullptr)
        texture = _world.Assets().BuiltinTexture(p->DefaultTextureId >= 0 ? p->DefaultTextureId
                                                                          : Shader::PropertyToID(p->DefaultTexture));
    if (texture == nullptr)
        texture = _world.Assets().BuiltinTexture(BuiltinShaderIds::Get().White);
    return texture;
}

// Makes the next DrawPass bind its mesh and material values in full. DrawMesh, DrawMeshInstanced,
// DrawRenderer and DrawRenderers call it first, since other GL work may have run since the last
// draw. The Now variants do not, so code that calls them directly must know that the remembered
// bindings still hold.
void RenderContext::ForgetBindings()
{
    _bound.reset();
    _boundMesh = nullptr;
}

void RenderContext::UseProgram(const ShaderProgram& program)
{
    RenderBackend::UseProgram(program.Handle());
}

// Returns the material's stored program and block-free state for one pass, and resolves the state
// again only when something it was made from has changed. The material must have a shader and
// `pass` must be below its pass count. The reference points into the material's own vector, so it
// must not be kept past a resize.
MaterialPassBake& RenderContext::Bake(Material& material, int pass, const ShaderPass& shaderPass)
{
    Shader& shader = *material.GetShader();
    std::vector<MaterialPassBake>& bakes = material.PassBakes();
    // The vector only grows. Entries left from an earlier shader stay in place and are turned down
    // by the shader id test below.
    if (bakes.size() < static_cast<size_t>(shader.PassCount()))
        bakes.resize(static_cast<size_t>(shader.PassCount()));
    MaterialPassBake& bake = bakes[static_cast<size_t>(pass)];
    int globalKeywords = _world.GlobalKeywordSetId();
    // Camera and global stamps count only when the state reads a property the material does not
    // set. Without that condition, any change of a global would make every bake resolve again,
    // even those that depend on nothing outside the material.
    if (bake.Valid && bake.ValuesStamp == material.Values().Stamp() && bake.ShaderId == shader.GetInstanceID() &&
        bake.KeywordSet == material.KeywordSetId() && bake.GlobalKeywordSet == globalKeywords &&
        (!bake.ReadsOutside ||
         (bake.CameraStamp == _cameraValues.Stamp() && bake.GlobalStamp == _world.Globals().Stamp())))
        return bake;
    bake.ValuesStamp = material.Values().Stamp();
    bake.ShaderId = shader.GetInstanceID();
    bake.KeywordSet = material.KeywordSetId();
    bake.GlobalKeywordSet = globalKeywords;
    // A value the material does not set comes from the camera, the globals or the shader's default.
    bake.ReadsOutside =
        AnyStateProperty(shaderPass.State, [&](int id) { return material.Values().Find(id) == nullptr; });
    bake.CameraStamp = _cameraValues.Stamp();
    bake.GlobalStamp = _world.Globals().Stamp();
    // The old program belonged to the previous shader and keywords, so it must not outlive them.
    // The instanced variant is not kept here; DrawPass asks the shader for it on each draw.
    bake.Program = nullptr; // fetched by the first plain draw
    bake.State = Resolve(shaderPass.State, material, nullptr);
    bake.Valid = true;
    return bake;
}

// Bakes know nothing of property blocks, so a block that sets a property used by the state forces
// a fresh Resolve on each draw. That result lives in _blockState and is overwritten by the next
// such call, so the returned reference has to be used at once.
const ResolvedRenderState& RenderContext::StateFor(const MaterialPassBake& bake, const ShaderPass& shaderPass,
                                                   const Material& material, const PropertySheet* block)
{
    if (block == nullptr || !AnyStateProperty(shaderPass.State, [&](int id) { return block->Find(id) != nullptr; }))
        return bake.State;
    _blockState = Resolve(shaderPass.State, material, block);
    return _blockState;
}

// Makes the program current and fills its uniforms and textures, skipping the fill when the
// previous draw bound the same values. Returns false when the values could not be bound, and the
// caller must then not draw.
bool RenderContext::BindMaterial(const ShaderProgram& program, const ResolvedRenderState& state, Material& material,
                                 const PropertySheet* block)
{
    // The addresses say which objects were bound and the stamps say in which version. Editing the
    // material, the block, the camera values or the globals therefore changes the key and brings a
    // full bind, even when the same objects are drawn again.
    BoundMaterial bound{&program,
                        &material,
                        material.Values().Stamp(),
                        block,
                        block != nullptr ? block->Stamp() : 0,
                        _cameraValues.Stamp(),
                        _world.Globals().Stamp()};
    // The key covers only what this context bound itself; asking for the current program catches a
    // switch made elsewhere.
    if (_bound && *_bound == bound && RenderBackend::CurrentProgram() == program.Handle())
    {
        // Render state is not part of the key, so it is applied even when the values are reused:
        // two passes can share a program yet differ in state, and _invertCulling may have changed.
        RenderBackend::ApplyRenderState(state, _invertCulling);
        return true;
    }
    // Cleared before the work starts, so a bind that fails halfway is not taken for a finished one
    // by the next draw.
    _bound.reset();
    UseProgram(program);
    RenderBackend::ApplyRenderState(state, _invertCulling);
    Shader& shader = *material.GetShader();
    auto lookup = [&](int id) { return Lookup(id, material, block); };
    auto defaults = [&](int id) { return DefaultTexture(shader, id); };
    if (!UniformBinder::Bind(program, lookup, defaults))
        return false;
    _bound = bound;
    return true;
}

// Draws one pass of one submesh, the point where all paths meet. A null `matrix` selects the
// instanced path, which reads `instances`; otherwise `instances` is ignored. Callers have already
// checked that the material has a shader and that the pass and submesh exist, and nothing here
// checks them again.
void RenderContext::DrawPass(Mesh& mesh, int subMesh, Material& material, int pass, const Matrix4x4* matrix,
                             std::span<const Matrix4x4> instances, const PropertySheet* block, bool receiveShadows)
{
    Shader& shader = *material.GetShader();
    const ShaderPass& shaderPass = shader.GetPass(pass);
    if (!material.GetShaderPassEnabled(shaderPass.LightMode))
        return;
    bool instanced = matrix == nullptr;
    MaterialPassBake& bake = Bake(material, pass, shaderPass);
    // A missing program is not remembered as a failure: the field stays null, so the next plain
    // draw asks the shader again.
    if (!instanced && bake.Program == nullptr)
        bake.Program = shader.GetProgram(pass, material.KeywordSetId(), _world.GlobalKeywordSetId(), false);
    ShaderProgram* program =
        instanced ? shader.GetProgram(pass, material.KeywordSetId(), _world.GlobalKeywordSetId(), true) : bake.Program;
    if (program == nullptr)
        return;
    // Draws of one mesh in a row keep its vertex array and stream constants.
    if (&mesh != _boundMesh || !mesh.UploadIsCurrent())
    {
        // Forgotten before the attempt, so that after a failed bind the next draw of this mesh
        // tries again instead of relying on a half-bound vertex array.
        _boundMesh = nullptr;
        if (!mesh.BindForDraw())
            return;
        _boundMesh = &mesh;
    }
    const SubMeshDescriptor& d = mesh.GetSubMesh(subMesh);
    // For the statistics only: 36 indices count as 12 triangles, and lines or points count as
    // none.
    int trianglesPerDraw = d.Topology == MeshTopology::Triangles ? d.IndexCount / 3 : 0;
    if (!instanced)
    {
        // This has to come before the per-object uniforms below, because a full bind may write to
        // uniforms of the same name. When the bind is skipped, those uniforms still hold the
        // previous object's values, which is why they are set on every draw.
        if (!BindMaterial(*program, StateFor(bake, shaderPass, material, block), material, block))
            return;
        // Per-object values win over any material or block value of the same name.
        if (const ShaderProgram::Uniform* u = program->ObjectToWorld())
            UniformBinder::SetMatrix(*u, *matrix);
        // The inverse is worked out only for programs that have the uniform.
        if (const ShaderProgram::Uniform* u = program->WorldToObject())
            UniformBinder::SetMatrix(*u, InverseMatrix(*matrix));
        if (const ShaderProgram::Uniform* u = program->ReceiveShadows())
            glUniform1f(u->Location, receiveShadows ? 1.0f : 0.0f);
        mesh.DrawSubMesh(subMesh, 1);
        ++_stats.DrawCalls;
        _stats.Triangles += trianglesPerDraw;
        return;
    }
    // Instanced batches send their own slices of the per-instance arrays, and turn on the instance
    // streams of the mesh's vertex array: nothing to share with the next draw.
    _bound.reset();
    _boundMesh = nullptr;
    UseProgram(*program);
    RenderBackend::ApplyRenderState(StateFor(bake, shaderPass, material, block), _invertCulling);
    auto lookup = [&](int id) { return Lookup(id, material, block); };
    auto defaults = [&](int id) { return DefaultTexture(shader, id); };
    // One buffer, created at the first instanced draw, serves all later ones.
    if (_instanceBuffer == 0)
        _instanceBuffer = RenderBackend::CreateBuffer();
    size_t bytes = instances.size() * sizeof(Matrix4x4);
    // Grows to at least double, so slowly rising counts do not allocate each time: from 6400
    // bytes, a need of 7680 gives 12800. It never shrinks here.
    if (bytes > _instanceCapacity)
    {
        _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
        RenderBackend::AllocateBuffer(_instanceBuffer, _instanceCapacity, nullptr, BufferUsage::Stream);
    }
    // All matrices go up once, before the batches; each batch then points the mesh at its own part
    // of the buffer.
    RenderBackend::UpdateBuffer(_instanceBuffer, 0, bytes, instances.data());
    // Per-instance arrays go in batches: each draw sees its slice from element 0.
    for (size_t first = 0; first < instances.size(); first += kMaxInstancesPerDraw)
    {
        // 300 instances make batches of 128, 128 and 44.
        size_t count = std::min<size_t>(kMaxInstancesPerDraw, instances.size() - first);
        // Hands all slots back for this batch while keeping their storage. Without it, FindSlice
        // would return slices of the batch before.
        _sliceCount = 0;
        if (block != nullptr)
            for (const auto& [id, value] : block->Values())
            {
                if (const auto* fa = std::get_if<std::vector<float>>(&value))
                {
                    // An array shorter than the instance list leaves zeros behind it. With 130
                    // values for 300 instances, the second batch copies values 128 and 129 and its
                    // other 126 elements stay 0.
                    auto& part = ArraySlot(SliceValue(id), count, 0.0f);
                    for (size_t i = 0; i < count && first + i < fa->size(); ++i)
                        part[i] = (*fa)[first + i];
                }
                else if (const auto* va = std::get_if<std::vector<Vector4>>(&value))
                {
                    auto& part = ArraySlot(SliceValue(id), count, Vector4(0.0f));
                    for (size_t i = 0; i < count && first + i < va->size(); ++i)
                        part[i] = (*va)[first + i];
                }
            }
        // Instance arrays nobody filled read white, so instanced shaders draw plain colours.
        for (const ShaderProgram::Uniform& u : program->Uniforms())
            if (u.ArraySize > 1 && u.GlType == GL_FLOAT_VEC4 && FindSlice(u.PropertyId) == nullptr &&
                lookup(u.PropertyId) == nullptr)
                ArraySlot(SliceValue(u.PropertyId), count, Vector4(1.0f));
        // Slices have to come before the ordinary lookup, which would find the block's whole array
        // and give each batch the values of the first 128 instances.
        auto batchLookup = [&](int id) -> const PropertyValue*
        {
            if (const PropertyValue* v = FindSlice(id))
                return v;
            return lookup(id);
        };
        // Values are bound in full for each batch because the slices differ. A failure gives up
        // the remaining batches too.
        if (!UniformBinder::Bind(*program, batchLookup, defaults))
            return;
        if (const ShaderProgram::Uniform* u = program->ReceiveShadows())
            glUniform1f(u->Location, receiveShadows ? 1.0f : 0.0f);
        // The offset is in bytes: the second batch starts 128 matrices into the buffer, so
        // instance 0 of the draw reads matrix 128.
        mesh.BindInstanceMatrices(_instanceBuffer, first * sizeof(Matrix4x4));
        mesh.DrawSubMesh(subMesh, static_cast<int>(count));
        ++_stats.DrawCalls;
        ++_stats.InstancedDraws;
        _stats.InstancesDrawn += static_cast<int>(count);
        _stats.Triangles += trianglesPerDraw * static_cast<int>(count);
    }
}

// Returns the slot of `id` for the current batch, claiming a new one when there is none yet. A
// claimed slot may still hold an array from an earlier batch, so the caller has to overwrite it,
// as ArraySlot does. Use the reference before asking for another id, since the list may grow.
PropertyValue& RenderContext::SliceValue(int id)
{
    for (size_t i = 0; i < _sliceCount; ++i)
        if (_slice[i].first == id)
            return _slice[i].second;
    if (_sliceCount == _slice.size())
        _slice.emplace_back();
    auto& entry = _slice[_sliceCount++];
    entry.first = id;
    return entry.second;
}

// Looks only at the slots claimed for this batch; those past _sliceCount hold leftovers.
const PropertyValue* RenderContext::FindSlice(int id) const
{
    for (size_t i = 0; i < _sliceCount; ++i)
        if (_slice[i].first == id)
            return &_slice[i].second;
    return nullptr;
}

void RenderContext::DrawMesh(Mesh& mesh, const Matrix4x4& matrix, Material& material, int subMesh, int pass,
                             const MaterialPropertyBlock* properties)
{
    ForgetBindings();
    DrawMeshNow(mesh, matrix, material, subMesh, pass, properties);
}

void RenderContext::DrawMeshInstanced(Mesh& mesh, int subMesh, Material& material, int pass,
                                      std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties)
{
    ForgetBindings();
    DrawMeshInstancedNow(mesh, subMesh, material, pass, matrices, properties);
}

void RenderContext::DrawRenderer(Renderer& renderer, Material& material, int subMesh, int pass)
{
    ForgetBindings();
    DrawRendererNow(renderer, material, subMesh, pass);
}

// Draws one pass, or with a negative `pass` all passes in shader order. A missing shader or a
// submesh out of range is passed over silently, while a pass number that is too high is logged.
void RenderContext::DrawMeshNow(Mesh& mesh, const Matrix4x4& matrix, Material& material, int subMesh, int pass,
                                const MaterialPropertyBlock* properties, bool receiveShadows)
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
    // With three passes, a `pass` of -1 runs 0, 1 and 2, and a `pass` of 1 runs just that one.
    for (int p = pass < 0 ? 0 : pass; p < (pass < 0 ? passes : pass + 1); ++p)
        DrawPass(mesh, subMesh, material, p, &matrix, {}, block, receiveShadows);
}

// Follows the same pass and submesh rules as DrawMeshNow and hands the full matrix list to each
// pass. An empty list returns early, as there would be nothing to upload or draw.
void RenderContext::DrawMeshInstancedNow(Mesh& mesh, int subMesh, Material& material, int pass,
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

// Asks the renderer for its mesh and matrices for the current camera, picks the detail level and
// goes on through the plain or the instanced path. Without a camera nothing is drawn.
void RenderContext::DrawRendererNow(Renderer& renderer, Material& material, int subMesh, int pass)
{
    if (_camera == nullptr)
        return;
    RendererDrawData data;
    if (!renderer.PrepareDraw(*_camera, data) || data.DrawMesh == nullptr)
        return;
    if (subMesh < 0 || subMesh >= data.DrawMesh->SubMeshCount())
        return;
    // Drawn through the current view, a renderer wholly behind the eye leaves no pixel: a pass that
    // draws its renderers without culling (outlines) skips it. Instances are spread too far for the test.
    if (data.Instances.empty())
    {
        const Bounds& bounds = data.DrawMesh->GetBounds();
        const Matrix4x4& m = data.LocalToWorld;
        float scale = std::sqrt(
            std::max({SqrMagnitude(Vector3(m[0])), SqrMagnitude(Vector3(m[1])), SqrMagnitude(Vector3(m[2]))}));
        // Uses the view and projection in force now, which need not be the camera's own. In an
        // orthographic projection clip.w is 1, so the test below never skips anything.
        Vector4 clip = _projection * (_view * (m * Vector4(bounds.center, 1.0f)));
        if (clip.w + (Magnitude(bounds.center) + Magnitude(bounds.extents)) * scale <= 0.0f)
            return;
    }
    // The level its own draw takes, so a pass over the renderer (an outline) matches its shape and costs
    // no more than it does.
    Mesh* mesh = data.DrawMesh;
    // The size is measured through the camera itself rather than through _view and _projection, so
    // a pass drawn with a changed view still gets the level the camera picks.
    if (mesh->HasScreenSizeLevels())
        mesh = &mesh->ForScreenSize(ScreenScale(*_camera).PixelsPerUnit(*mesh, data.LocalToWorld) *
                                    renderer.ScreenSizeScale());
    const MaterialPropertyBlock* block = renderer.PropertyBlockFor(subMesh);
    if (!data.Instances.empty())
    {
        DrawMeshInstancedNow(*mesh, subMesh, material, pass, data.Instances, block);
        return;
    }
    DrawMeshNow(*mesh, data.LocalToWorld, material, subMesh, pass, block, renderer.ReceiveShadows());
}

// Collects the visible renderers that pass the filter as one item per material slot, sorts them,
// and draws them in that order with neighbours merged where possible. Items point into
// `culling.Visible`, so that list must stay unchanged until the call returns.
void RenderContext::DrawRenderers(const CullingResults& culling, const DrawingSettings& drawing,
                                  const FilteringSettings& filtering)
{
    ForgetBindings();
    // Built at the first mesh that has screen-size levels and then shared by the rest of the list.
    std::optional<ScreenScale> screen;
    std::vector<DrawItem>& items = _items;
    items.clear();
    // As in culling, the walk mostly waits on memory: each renderer is asked for some steps ahead, and
    // its material slots once it has come.
    constexpr size_t rendererAhead = 8;
    constexpr size_t slotsAhead = 4;
    const std::vector<VisibleRenderer>& visible = culling.Visible;
    for (size_t i = 0; i < visible.size(); ++i)
    {
        if (i + rendererAhead < visible.size())
            visible[i + rendererAhead].Target->PrefetchDrawFields();
        if (i + slotsAhead < visible.size())
            visible[i + slotsAhead].Target->PrefetchMaterialSlots();
        const VisibleRenderer& v = visible[i];
        Renderer& r = *v.Target;
        if (v.Draw.DrawMesh == nullptr)
            continue;
        // Both masks must let the renderer through. The first is tested by layer number, so layer
        // 3 needs bit value 8; the second needs just one bit in common.
        if ((filtering.LayerMask & (1u << v.Layer)) == 0 ||
            (filtering.RenderingLayerMask & r.RenderingLayerMask()) == 0)
            continue;
        const auto& materials = r.SharedMaterials();
        int subMeshes = v.Draw.DrawMesh->SubMeshCount();
        // Without this, the submesh index worked out below would become -1.
        if (subMeshes == 0)
            continue;
        // The level is picked once the list takes one of its slots: most renderers draw in one of a
        // camera's two lists only.
        Mesh* drawMesh = nullptr;
        for (size_t m = 0; m < materials.size(); ++m)
        {
            Material* material = materials[m].get();
            if (material == nullptr || !material->GetShader())
                continue;
            int queue = material->RenderQueue();
            // Both ends of the queue range are included.
            if (queue < filtering.Queues.Lower || queue > filtering.Queues.Upper)
                continue;
            if (drawMesh == nullptr)
            {
                drawMesh = v.Draw.DrawMesh;
                if (drawMesh->HasScreenSizeLevels() && (_camera != nullptr || drawing.LevelOfDetailViewProjection))
                {
                    // A view given in the settings takes precedence over the camera. With neither,
                    // the test above leaves the mesh at its base level.
                    if (!screen && drawing.LevelOfDetailViewProjection)
                        screen.emplace(*drawing.LevelOfDetailViewProjection,
                                       static_cast<float>(drawing.LevelOfDetailHeight));
                    else if (!screen)
                        screen.emplace(*_camera);
                    drawMesh = &drawMesh->ForScreenSize(screen->PixelsPerUnit(*drawMesh, v.Draw.LocalToWorld) *
                                                        r.ScreenSizeScale());
                }
            }
            const MaterialPropertyBlock* block = r.PropertyBlockFor(static_cast<int>(m));
            // Material slots beyond the last submesh draw that submesh again: two submeshes and
            // three materials give submeshes 0, 1 and 1. An item may be merged only if it has no
            // block and no instances of its own, because a merged draw carries one matrix per item
            // and no block.
            items.push_back({&v, material, block, std::min(static_cast<int>(m), subMeshes - 1), static_cast<int>(m),
                             queue, r.SortingOrder(), material->GetShader()->GetInstanceID(), material->GetInstanceID(),
                             drawMesh, r.ReceiveShadows(),
                             material->EnableInstancing() && block == nullptr && v.Draw.Instances.empty()});
        }
    }
    // Both orders go by queue, then sorting order; `tie` settles draws equal on both.
    auto byQueueThen = [](auto tie)
    {
        return [tie](const DrawItem& a, const DrawItem& b)
        {
            if (a.Queue != b.Queue)
                return a.Queue < b.Queue;
            if (a.SortingOrder != b.SortingOrder)
                return a.SortingOrder < b.SortingOrder;
            return tie(a, b);
        };
    };
    // Sorting criteria other than the two handled here leave the items in culling order. The sort
    // is stable, so draws that compare equal also keep that order.
    if (drawing.Sorting == SortingCriteria::CommonOpaque)
        StableSort(items.data(), items.size(), _sortScratch,
                   byQueueThen(
                       [](const DrawItem& a, const DrawItem& b)
                       {
                           // Grouped by shader, then material: runs of draws share programs and values.
                           if (a.ShaderId != b.ShaderId)
                               return a.ShaderId < b.ShaderId;
                           if (a.MaterialId != b.MaterialId)
                               return a.MaterialId < b.MaterialId;
                           // Nearest first, so that nearer surfaces fill the depth buffer and
                           // hidden fragments behind them can be rejected. The transparent order
                           // below is the reverse, because blending needs what lies behind to be
                           // drawn already.
                           return a.Visible->Distance < b.Visible->Distance;
                       }));
    else if (drawing.Sorting == SortingCriteria::CommonTransparent)
        StableSort(items.data(), items.size(), _sortScratch,
                   byQueueThen([](const DrawItem& a, const DrawItem& b)
                               { return a.Visible->Distance > b.Visible->Distance; }));
    // With one material for the whole list, the sorted order is given up in favour of grouping by
    // mesh, and property blocks are not applied.
    if (drawing.OverrideMaterial && drawing.EnableInstancing)
    {
        DrawInstancedOverride(items, drawing);
        return;
    }
    // Opaque draws of a material that allows instancing go out as one instanced draw per mesh level:
    // within the material's run they are grouped by mesh, nearest first inside each group, so a crowd
    // whose people share a material draws each body part's level once rather than once per person.
    if (!drawing.OverrideMaterial && drawing.Sorting == SortingCriteria::CommonOpaque)
        for (size_t first = 0; first < items.size();)
        {
            size_t end = first + 1;
            // The sort above put equal materials side by side, so a run is found by looking ahead.
            // Queue and sorting order must match as well; otherwise regrouping inside the run
            // could move a draw across an order that was asked for.
            while (end < items.size() && items[end].DrawMaterial == items[first].DrawMaterial &&
                   items[end].Queue == items[first].Queue && items[end].SortingOrder == items[first].SortingOrder)
                ++end;
            if (end - first > 1 && items[first].DrawMaterial->EnableInstancing())
                StableSort(items.data() + first, end - first, _sortScratch,
                           [&](const DrawItem& a, const DrawItem& b)
                           {
                               // Items that can be merged come first, so the others do not break
                               // up their groups.
                               if (a.Instanceable != b.Instanceable)
                                   return a.Instanceable;
                               if (a.DrawMesh->GetInstanceID() != b.DrawMesh->GetInstanceID())
                                   return a.DrawMesh->GetInstanceID() < b.DrawMesh->GetInstanceID();
                               if (a.SubMesh != b.SubMesh)
                                   return a.SubMesh < b.SubMesh;
                               // Distance is not compared here: the list arrives nearest first,
                               // and a stable sort keeps it so among equals.
                               return a.ReceiveShadows < b.ReceiveShadows;
                           });
            first = end;
        }
    std::vector<Matrix4x4>& matrices = _matrices;
    for (size_t i = 0; i < items.size();)
    {
        const DrawItem& item = items[i];
        const MaterialPropertyBlock* properties = item.Block;
        const PropertySheet* block = properties != nullptr ? &properties->Values() : nullptr;
        Mesh& mesh = *item.DrawMesh;
        if (drawing.OverrideMaterial)
        {
            Material& o = *drawing.OverrideMaterial;
            const std::span<const Matrix4x4> instances = item.Visible->Draw.Instances;
            // An override draws exactly the pass asked for, without looking at the list of light
            // modes. A pass out of range draws nothing.
            if (o.GetShader() && drawing.OverridePass >= 0 && drawing.OverridePass < o.GetShader()->PassCount())
                DrawPass(mesh, item.SubMesh, o, drawing.OverridePass,
                         instances.empty() ? &item.Visible->Draw.LocalToWorld : nullptr, instances, block);
            ++i;
            continue;
        }
        const bool receiveShadows = item.ReceiveShadows;
        size_t end = i + 1;
        // Merges only direct neighbours, so the order between different draws stays as sorted.
        // Transparent items are never merged and keep their back-to-front order one by one.
        if (drawing.Sorting == SortingCriteria::CommonOpaque && item.Instanceable)
            while (end < items.size() && items[end].DrawMaterial == item.DrawMaterial &&
                   items[end].DrawMesh == item.DrawMesh && items[end].SubMesh == item.SubMesh &&
                   items[end].ReceiveShadows == receiveShadows && items[end].Instanceable)
                ++end;
        if (end - i > 1)
        {
            matrices.clear();
            // Gathered once per run and read by all of its passes below. DrawPass gets a view of
            // this vector, not a copy, so it must not change while the passes are drawn.
            for (size_t k = i; k < end; ++k)
                matrices.push_back(items[k].Visible->Draw.LocalToWorld);
        }
        Shader& shader = *item.DrawMaterial->GetShader();
        // Passes go out in the shader's order, whatever the order of the requested light modes,
        // and all passes of one item or run are drawn before the next begins.
        for (int p = 0; p < shader.PassCount(); ++p)
        {
            const std::string& mode = shader.GetPass(p).LightMode;
            if (std::find(drawing.LightModes.begin(), drawing.LightModes.end(), mode) == drawing.LightModes.end())
                continue;
            if (end - i > 1)
                DrawPass(mesh, item.SubMesh, *item.DrawMaterial, p, nullptr, matrices, nullptr, receiveShadows);
            else if (!item.Visible->Draw.Instances.empty())
                DrawPass(mesh, item.SubMesh, *item.DrawMaterial, p, nullptr, item.Visible->Draw.Instances, block,
                         receiveShadows);
            else
                DrawPass(mesh, item.SubMesh, *item.DrawMaterial, p, &item.Visible->Draw.LocalToWorld, {}, block,
                         receiveShadows);
        }
        i = end;
    }
}

// Draws the whole list with one material and one pass, in as few draws as the meshes allow. It
// reorders `items` in place, needs an override material that is not null, and draws nothing when
// that has no shader or lacks the pass.
void RenderContext::DrawInstancedOverride(std::vector<DrawItem>& items, const DrawingSettings& drawing)
{
    Material& material = *drawing.OverrideMaterial;
    if (!material.GetShader() || drawing.OverridePass < 0 || drawing.OverridePass >= material.GetShader()->PassCount())
        return;
    // Runs of one mesh and submesh, in instance-id order so every run draws the same way.
    StableSort(items.data(), items.size(), _sortScratch,
               [](const DrawItem& a, const DrawItem& b)
               {
                   if (a.DrawMesh->GetInstanceID() != b.DrawMesh->GetInstanceID())
                       return a.DrawMesh->GetInstanceID() < b.DrawMesh->GetInstanceID();
                   return a.SubMesh < b.SubMesh;
               });
    std::vector<Matrix4x4>& matrices = _matrices;
    for (size_t first = 0; first < items.size();)
    {
        size_t end = first + 1;
        while (end < items.size() && items[end].DrawMesh == items[first].DrawMesh &&
               items[end].SubMesh == items[first].SubMesh)
            ++end;
        Mesh& mesh = *items[first].DrawMesh;
        // A single object takes the plain path, which needs no instance buffer and can reuse the
        // material values bound by the draw before.
        if (end - first == 1 && items[first].Visible->Draw.Instances.empty())
            DrawPass(mesh, items[first].SubMesh, material, drawing.OverridePass,
                     &items[first].Visible->Draw.LocalToWorld, {}, nullptr);
        else
        {
            matrices.clear();
            for (size_t i = first; i < end; ++i)
            {
                // Renderers with instances of their own are flattened into the same list: two
                // plain items and one with five instances give seven matrices. DrawPass splits
                // lists that are too long for one draw.
                const std::span<const Matrix4x4> instances = items[i].Visible->Draw.Instances;
                if (instances.empty())
                    matrices.push_back(items[i].Visible->Draw.LocalToWorld);
                else
                    matrices.insert(matrices.end(), instances.begin(), instances.end());
            }
            DrawPass(mesh, items[first].SubMesh, material, drawing.OverridePass, nullptr, matrices, nullptr);
        }
        first = end;
    }
}

} // namespace Engine

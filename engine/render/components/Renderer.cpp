/*
 * Base behaviour shared by renderers: membership in the RenderWorld list, world bounds, material
 * slots and property block overrides. A renderer is registered while it is enabled and not forced
 * off, and OnEnable, OnDisable, SetForceRenderingOff and the destructor keep that in step.
 * Materials read from an archive stay as paths until ResolveMaterials first needs them, so code
 * touching the slots resolves or replaces them first. GetMaterials swaps shared materials for
 * private copies in the same slots, with _instanced recording which slots were copied.
 */
#include "engine/render/components/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"

#include <cmath>
#include <cstring>

namespace Engine
{

std::span<const std::pair<ShadowCastingMode, const char*>> EnumNames(ShadowCastingMode)
{
    static const std::pair<ShadowCastingMode, const char*> names[] = {{ShadowCastingMode::Off, "Off"},
                                                                      {ShadowCastingMode::On, "On"},
                                                                      {ShadowCastingMode::TwoSided, "TwoSided"},
                                                                      {ShadowCastingMode::ShadowsOnly, "ShadowsOnly"}};
    return names;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m)
{
    Vector3 center = MultiplyPoint(m, local.center);
    Vector3 extents(0.0f);
    // Each world extent sums the absolute contributions of the three local axes, m[k] being the
    // image of local axis k. Without the absolute values, opposite signs would cancel and shrink
    // the box. A cube with extents 1 turned 45 degrees about z gets about 1.414, 1.414 and 1.
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k)
            extents[axis] += std::abs(m[k][axis]) * local.extents[k];
    return {center, extents};
}

const Bounds& Renderer::WorldBounds(const Bounds& local, const Transform& frame) const
{
    // The version is read before the matrix cleans the transform: a change in between only makes the
    // next call work the box out again. Bits, not values, are compared, so a box that does not equal
    // itself (NaN) is never taken for unchanged.
    const uint64_t version = frame.Version();
    // One record per renderer, so calls that alternate between frames or boxes recompute each
    // time. The returned reference points into it and changes with the next recomputation.
    WorldBoundsRecord& record = _worldBounds;
    if (record.Frame != &frame || record.Version != version || std::memcmp(&record.Local, &local, sizeof(Bounds)) != 0)
    {
        record.World = TransformBounds(local, frame.LocalToWorldMatrix());
        record.Frame = &frame;
        record.Version = version;
        record.Local = local;
    }
    return record.World;
}

Renderer::~Renderer()
{
    // Covers a renderer destroyed while still listed, which would leave the world a dangling
    // entry. Find may yield no world, and then there is nothing to leave.
    if (_registeredIndex >= 0)
        if (RenderWorld* world = RenderWorld::Find(GetRuntime()))
            world->Unregister(*this);
}

void Renderer::OnEnable()
{
    // A renderer forced off stays out of the list when enabled; SetForceRenderingOff(false)
    // registers it later.
    if (!_forceRenderingOff)
        RenderWorld::Of(GetRuntime()).Register(*this);
}

void Renderer::SetForceRenderingOff(bool off)
{
    if (_forceRenderingOff == off)
        return;
    _forceRenderingOff = off;
    // Forced off, it leaves the world's list as a disabled one does, so the per-frame walks over every
    // renderer pass it by; it comes back only while enabled and active.
    if (off)
    {
        _isVisible = false;
        if (RenderWorld* world = RenderWorld::Find(GetRuntime()))
            world->Unregister(*this);
    }
    else if (IsActiveAndEnabled())
        RenderWorld::Of(GetRuntime()).Register(*this);
}

void Renderer::OnDisable()
{
    _isVisible = false;
    // Also runs for a renderer already taken out by SetForceRenderingOff, so Unregister has to
    // accept one that is not listed.
    if (RenderWorld* world = RenderWorld::Find(GetRuntime()))
        world->Unregister(*this);
}

void Renderer::Serialize(Archive& archive)
{
    if (archive.IsWriting())
    {
        _materialPaths.clear();
        for (const auto& m : _sharedMaterials)
            _materialPaths.push_back({m ? m->GetName() : std::string()});
    }
    archive.Field("materials", _materialPaths);
    archive.Field("shadowCastingMode", _shadowCasting);
    archive.Field("receiveShadows", _receiveShadows);
    archive.Field("renderingLayerMask", _renderingLayerMask);
    archive.Field("sortingOrder", _sortingOrder);
    archive.Field("screenSizeScale", _screenSizeScale);
    if (archive.IsReading())
    {
        // Nothing is loaded here; a non-empty path list only marks the slots as pending for
        // ResolveMaterials.
        _materialsResolved = _materialPaths.empty();
        // Passes the value just read through the setter, so a bad number in the data ends up as 1.
        SetScreenSizeScale(_screenSizeScale);
    }
}

void Renderer::SetScreenSizeScale(float scale)
{
    // Zero, negative, infinite and NaN scales all become 1: 0.5 is kept, -2 is not.
    _screenSizeScale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

bool Renderer::IsRenderable() const
{
    return !_forceRenderingOff && IsActiveAndEnabled();
}

void Renderer::ResolveMaterials() const
{
    if (_materialsResolved)
        return;
    // Set before loading, so each path is asked for once and a load that yields nothing is not
    // retried on every access.
    _materialsResolved = true;
    RenderAssets& assets = RenderWorld::Of(GetRuntime()).Assets();
    _sharedMaterials.clear();
    // An empty path still takes a slot, as null, which keeps slot numbers equal to the saved
    // material indices.
    for (const AssetPath& path : _materialPaths)
        _sharedMaterials.push_back(path.Empty() ? nullptr : assets.LoadMaterial(path.Path));
}

std::shared_ptr<Material> Renderer::DefaultMaterial(const char* shaderName) const
{
    return RenderWorld::Of(GetRuntime()).Assets().DefaultMaterial(shaderName);
}

const std::vector<std::shared_ptr<Material>>& Renderer::SharedMaterials() const
{
    ResolveMaterials();
    return _sharedMaterials;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const
{
    const auto& materials = SharedMaterials();
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    // Pending paths are resolved first; otherwise a later resolve would clear the list and discard
    // the material set here. Slots after the first keep theirs.
    ResolveMaterials();
    if (_sharedMaterials.empty())
        _sharedMaterials.push_back(std::move(material));
    else
        _sharedMaterials[0] = std::move(material);
    // The new material is not a private copy, so the next GetMaterials has to copy it again.
    if (!_instanced.empty())
        _instanced[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    // Marked resolved without loading, so paths still pending cannot replace this list later.
    _materialsResolved = true;
    _sharedMaterials = std::move(materials);
    _instanced.assign(_sharedMaterials.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
    // Copies the materials of all slots, not just the first one returned.
    auto all = GetMaterials();
    return all.empty() ? nullptr : all.front();
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials()
{
    ResolveMaterials();
    // Keeps the flags of slots already copied and adds unset ones for slots that have none yet.
    _instanced.resize(_sharedMaterials.size(), false);
    for (size_t i = 0; i < _sharedMaterials.size(); ++i)
    {
        // A copied slot is returned as it is, so repeated calls give the same instance. A null
        // slot stays unflagged, so a material put there later is still copied.
        if (_instanced[i] || !_sharedMaterials[i])
            continue;
        auto copy = std::make_shared<Material>(*_sharedMaterials[i]);
        copy->SetName(_sharedMaterials[i]->GetName() + " (Instance)");
        _sharedMaterials[i] = std::move(copy);
        _instanced[i] = true;
    }
    return _sharedMaterials;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    // Setting an empty block removes the override. The flag is then recomputed from both stores,
    // since per-index blocks may remain.
    if (block.IsEmpty())
        _block.reset();
    else
        _block = block;
    _hasBlocks = _block.has_value() || !_indexBlocks.empty();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex)
{
    if (block.IsEmpty())
        _indexBlocks.erase(materialIndex);
    else
        _indexBlocks[materialIndex] = block;
    _hasBlocks = _block.has_value() || !_indexBlocks.empty();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const
{
    block = _block.value_or(MaterialPropertyBlock{});
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const
{
    // Reports only the block set for this index, without falling back to the renderer-wide one as
    // PropertyBlockFor does. The caller's block is overwritten either way.
    auto it = _indexBlocks.find(materialIndex);
    block = it != _indexBlocks.end() ? it->second : MaterialPropertyBlock{};
}

bool Renderer::HasPropertyBlock() const
{
    return _hasBlocks;
}

const MaterialPropertyBlock* Renderer::PropertyBlockFor(int materialIndex) const
{
    if (!_hasBlocks)
        return nullptr;
    // A block for the index replaces the renderer-wide one entirely; the two are not merged. The
    // pointer refers to this renderer's own storage, so it must not be kept across a
    // SetPropertyBlock call.
    if (auto it = _indexBlocks.find(materialIndex); it != _indexBlocks.end())
        return &it->second;
    return _block ? &*_block : nullptr;
}

} // namespace Engine

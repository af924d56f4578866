#pragma once
// Base of everything that draws geometry with materials: mesh, skinned mesh, particle, line and
// trail renderers. Holds the shared materials (from content paths or set in code), per-renderer
// material instances made on first access, property blocks, shadow and layer settings, and its
// own `forceRenderingOff` switch that hides it without disabling it. While enabled it is listed
// in the RenderWorld; the renderer culls and draws it per camera. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/serialization/Archive.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{

class Camera;
class Material;
class Mesh;
class Transform;

enum class ShadowCastingMode
{
    Off = 0,
    On = 1,
    TwoSided = 2,
    ShadowsOnly = 3,
};

enum class RendererKind
{
    Mesh,
    SkinnedMesh,
    Particles,
    Line,
    Trail,
    Tube,
    InstancedMesh,
    Other,
};

std::span<const std::pair<ShadowCastingMode, const char*>> EnumNames(ShadowCastingMode);

// What one renderer draws for one camera.
struct RendererDrawData
{
    Mesh* DrawMesh = nullptr;
    Matrix4x4 LocalToWorld{1.0f};
    // Not empty: the mesh is drawn once per matrix (each a local-to-world matrix) in instanced draws,
    // in place of LocalToWorld. The renderer owns the matrices and keeps them until the frame is drawn.
    std::span<const Matrix4x4> Instances;
};

class Renderer : public Behaviour
{
public:
    ~Renderer() override;

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

    virtual RendererKind Kind() const = 0;

    // Hidden without disabling (disable callbacks do not run).
    bool ForceRenderingOff() const { return _forceRenderingOff; }
    void SetForceRenderingOff(bool off);
    // Enabled, active, not forced off.
    bool IsRenderable() const;
    // Seen by a camera in the last rendered frame.
    bool IsVisible() const { return _isVisible; }

    // Shared materials are the assets themselves: changing one changes every user.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const;
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copies, made from the shared ones on first access.
    std::shared_ptr<Material> GetMaterial();
    std::vector<std::shared_ptr<Material>> GetMaterials();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
    int MaterialCount() const { return static_cast<int>(SharedMaterials().size()); }

    // Overrides for every material, or for the material at one index (which wins).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const;
    bool HasPropertyBlock() const;
    // The block used for one material slot (index block, else the renderer block), or null.
    const MaterialPropertyBlock* PropertyBlockFor(int materialIndex) const;

    ShadowCastingMode GetShadowCastingMode() const { return _shadowCasting; }
    void SetShadowCastingMode(ShadowCastingMode mode) { _shadowCasting = mode; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }
    uint32_t RenderingLayerMask() const { return _renderingLayerMask; }
    void SetRenderingLayerMask(uint32_t mask) { _renderingLayerMask = mask; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Scales the pixels per unit by which its mesh's screen-size level is chosen: below 1 coarser forms
    // serve sooner (0.5 allows half a pixel of outline error where 1 allows a quarter). Positive.
    float ScreenSizeScale() const { return _screenSizeScale; }
    void SetScreenSizeScale(float scale);
    // Baked-lighting data kept for content; our renderer lights in real time only.
    int LightmapIndex = -1;
    Vector4 LightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    bool UseLightProbes = true;

    // Ask for the memory a draw list reads of it ahead of its turn: first its own fields, then (once
    // those have come) its material slots.
    void PrefetchDrawFields() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&_shadowCasting);
        __builtin_prefetch(&_sharedMaterials);
    }
    // Ask for what culling and the shadow pass read of it besides the draw fields: its kept world bounds
    // (and the linked addresses before them), its caster record, and the first fields of its own kind (a
    // mesh renderer's filter), which follow this class's.
    void PrefetchCullFields() const
    {
        __builtin_prefetch(_linked);
        __builtin_prefetch(&_worldBounds);
        __builtin_prefetch(&_caster);
        __builtin_prefetch(&_caster.Prepared);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + sizeof(Renderer));
    }
    void PrefetchMaterialSlots() const { __builtin_prefetch(_sharedMaterials.data()); }
    // Ask for what its bounds read of other objects (a mesh renderer's filter and the filter's mesh
    // pointer), once its own fields have come: walks call it a few steps after PrefetchCullFields.
    void PrefetchLinkedFields() const
    {
        __builtin_prefetch(_linked[0]);
        __builtin_prefetch(_linked[1]);
    }

    // World-space bounds of what it draws.
    virtual Bounds GetBounds() const = 0;
    // Bounds in the renderer's local space.
    virtual Bounds GetLocalBounds() const = 0;
    // Fills what to draw for `camera`; false when there is nothing. Dynamic renderers build their
    // geometry here (billboards face the camera).
    virtual bool PrepareDraw(const Camera& camera, RendererDrawData& out) = 0;

protected:
    Renderer() = default;
    // Loads the material paths read from scene data (once, on first use).
    void ResolveMaterials() const;
    // Where PrefetchLinkedFields asks for memory: addresses its kind read last time it worked out its
    // bounds, or null. Only a hint: they may have gone stale since, which costs a wasted request at most.
    void SetLinkedFields(const void* first, const void* second) const
    {
        _linked[0] = first;
        _linked[1] = second;
    }
    // `local` taken into world space by `frame`'s matrix. The camera's culling and the shadow pass both
    // ask every frame and most renderers stand still, so the box is kept and worked out again only when
    // `frame`, its version or `local` changed.
    const Bounds& WorldBounds(const Bounds& local, const Transform& frame) const;
    // The default material of a shader, for renderers that come with one (particles, lines).
    std::shared_ptr<Material> DefaultMaterial(const char* shaderName) const;

private:
    friend class RenderWorld;
    friend class RenderSystem;
    friend class MainLightShadows;

    // What culling and the draw lists read every frame comes first, next to the object pointer and
    // enabled flags before it, so a renderer's turn in a walk reads few cache lines.
    ShadowCastingMode _shadowCasting = ShadowCastingMode::On;
    bool _receiveShadows = true;
    bool _forceRenderingOff = false;
    bool _isVisible = false;
    mutable bool _materialsResolved = true;
    bool _hasBlocks = false; // a renderer or material-slot property block is set
    uint32_t _renderingLayerMask = 1;
    int _sortingOrder = 0;
    float _screenSizeScale = 1.0f;
    int _registeredIndex = -1;
    mutable std::vector<std::shared_ptr<Material>> _sharedMaterials;
    // WorldBounds' last box and what it came from (no frame: none yet).
    struct WorldBoundsRecord
    {
        const Transform* Frame = nullptr;
        uint64_t Version = 0;
        Bounds Local;
        Bounds World;
    };
    mutable const void* _linked[2] = {nullptr, nullptr};
    mutable WorldBoundsRecord _worldBounds;
    // The shadow pass's record of it as a caster, kept here so looking it up costs no search:
    // whose pass, its transform version when last looked at, for how many of that pass's frames
    // it kept it, and that frame; and where that pass last found it among the camera's visible
    // renderers (valid in that frame only).
    struct CasterRecord
    {
        const void* Owner = nullptr;
        uint64_t Version = 0;
        int StillFrames = 0;
        uint64_t Frame = 0;
        uint64_t PreparedFrame = 0;
        const void* Prepared = nullptr;
    };
    CasterRecord _caster;
    std::optional<MaterialPropertyBlock> _block;
    std::map<int, MaterialPropertyBlock> _indexBlocks;
    std::vector<AssetPath> _materialPaths;
    std::vector<bool> _instanced;
};

// Transforms a local box by `matrix` into the world box that holds it.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

} // namespace Engine
